"""Start again on either program's page, in headless Chromium: the cases of
demos_testing.page_cases.restart, run as tests/web/CMakeLists.txt registers
them (python3 restart_test.py --web-dir=... [unittest options])."""

from demos_testing.page_cases import base
from demos_testing.page_cases.restart import RestartTest  # noqa: F401 (unittest finds it here)

if __name__ == "__main__":
    base.main()
