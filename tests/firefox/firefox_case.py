"""What the Firefox test scripts share: the browser tests' settings, page
server and cases (tests/web's browser_case.py and <case>_test.py modules,
imported by name with tests/web on PYTHONPATH), with Firefox in place of
headless Chromium.

A script's case class puts FirefoxCase before the case class it reuses, or
before browser_case.BrowserCase for cases of its own:

    class NoticeTest(FirefoxCase, notice_test.NoticeTest):
        pass

and ends with firefox_case.main(). The command line is tests/web's, with
--firefox naming the browser (empty: none was found, and the script skips).
"""

import os
import sys
import unittest

import browser_case
from browser_case import settings
from demos_testing import marionette
from demos_testing import program_facts
from demos_testing.page_server import PageServer

# Whether WebGL works in a page, and what draws it.
WEBGL_PROBE = ("(() => { const gl = document.createElement('canvas').getContext('webgl');"
               " return gl ? gl.getParameter(gl.RENDERER) : null; })()")


class FirefoxCase:
    """Cases sharing one Firefox and one server of the pages' folder (or of
    the folder the case class names in served_folder()). preferences are
    added to the profile's; needs_webgl says whether the cases can run
    without WebGL in the browser."""

    preferences = {}
    needs_webgl = True

    @classmethod
    def setUpClass(cls):
        if not settings.firefox:
            raise unittest.SkipTest("no Firefox (firefox-esr) installed")
        if not os.environ.get("DISPLAY"):
            raise unittest.SkipTest("no DISPLAY: Firefox draws WebGL only on a display")
        for program in program_facts.PROGRAMS:
            page = os.path.join(settings.web_dir, program, "index.html")
            if not os.path.isfile(page):
                raise AssertionError("no page %s: has scripts/build-web.sh run?" % page)
        marionette.FIREFOX = settings.firefox
        cls.server = PageServer(cls.served_folder())
        try:
            cls.browser = marionette.Firefox(cls.preferences)
            if cls.needs_webgl:
                renderer = cls.browser.open("about:blank").evaluate(WEBGL_PROBE)
                if not renderer:
                    raise unittest.SkipTest("Firefox offers no WebGL on this display")
                print("Firefox's WebGL: %s" % renderer)
        except BaseException:
            cls.tearDownClass()
            raise


def main():
    """Runs the script's cases as tests/web's scripts do, reading --firefox
    first."""
    firefox = None
    rest = []
    for argument in sys.argv:
        if argument.startswith("--firefox="):
            firefox = argument.split("=", 1)[1]
        else:
            rest.append(argument)
    settings.firefox = firefox if firefox is not None else marionette.FIREFOX
    sys.argv = rest
    browser_case.main()
