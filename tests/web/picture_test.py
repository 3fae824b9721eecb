"""The pages' frames against Mesa's, in headless Chromium: the cases of
demos_testing.page_cases.picture, run as tests/web/CMakeLists.txt registers
them (python3 picture_test.py --web-dir=... [unittest options])."""

from demos_testing.page_cases import base
from demos_testing.page_cases.picture import PictureTest  # noqa: F401 (unittest finds it here)

if __name__ == "__main__":
    base.main()
