"""quorvane's start-up notice on its page, in headless Chromium: the cases of
demos_testing.page_cases.notice, run as tests/web/CMakeLists.txt registers
them (python3 notice_test.py --web-dir=... [unittest options])."""

from demos_testing.page_cases import base
from demos_testing.page_cases.notice import NoticeTest  # noqa: F401 (unittest finds it here)

if __name__ == "__main__":
    base.main()
