"""What the Python tests, benchmarks and scripts share: the programs' facts,
the browsers, the launchers, the measures. The tests' registrations put
tests/support/python on PYTHONPATH; a script run by hand does the same:

    PYTHONPATH=tests/support/python python3 tests/web/picture_test.py ...
"""
