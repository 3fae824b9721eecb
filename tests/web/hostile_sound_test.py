"""Hostile soundtrack files on ylvento's page, in headless Chromium: the
cases of demos_testing.page_cases.hostile_sound, run as
tests/web/CMakeLists.txt registers them
(python3 hostile_sound_test.py --web-dir=... [unittest options])."""

from demos_testing.page_cases import base
from demos_testing.page_cases.hostile_sound import HostileSoundTest  # noqa: F401 (unittest finds it here)

if __name__ == "__main__":
    base.main()
