"""ylvento's soundtrack on its page, in headless Chromium: the cases of
demos_testing.page_cases.soundtrack, run as tests/web/CMakeLists.txt registers
them (python3 soundtrack_test.py --web-dir=... [unittest options])."""

from demos_testing.page_cases import base
from demos_testing.page_cases.soundtrack import SoundtrackTest  # noqa: F401 (unittest finds it here)

if __name__ == "__main__":
    base.main()
