"""The pages on a phone, in headless Chromium with a phone's viewport and
touch screen: the cases of demos_testing.page_cases.touch, run as
tests/web/CMakeLists.txt registers them (python3 touch_test.py
--web-dir=... [unittest options])."""

from demos_testing.page_cases import base
from demos_testing.page_cases.touch import TouchTest  # noqa: F401 (unittest finds it here)

if __name__ == "__main__":
    base.main()
