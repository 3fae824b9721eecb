"""The pages as installable, offline web apps in headless Chromium with a
phone's screen, under a sub-path: the cases of
demos_testing.page_cases.offline, run as tests/web/CMakeLists.txt registers
them (python3 offline_test.py --web-dir=... [unittest options]); the folder
may be build/web or the release folder, which both hold the two pages."""

from demos_testing.page_cases import base
from demos_testing.page_cases.offline import OfflineTest  # noqa: F401 (unittest finds it here)

if __name__ == "__main__":
    base.main()
