"""What the site's test scripts share: their settings from the command line
(tests/site/CMakeLists.txt gives them), the one browser engine a script
runs in, the site served under a sub-path, and what a page of it must not
show: a console error, an exception, a failed load or a policy violation.

    python3 tests/site/landing_test.py --site-dir=build/dist --engine=webkit ...

Engines: chromium (headless), firefox (over Marionette), webkit (MiniBrowser
over WebKitWebDriver) and webkit-no-fullscreen (the same with the
JavaScript Fullscreen API turned off, as on a phone). Firefox and WebKit
draw WebGL only on a display: the test display in DISPLAY. An engine that
is not installed makes the script report itself skipped.
"""

import argparse
import os
import sys
import unittest
import urllib.parse

from demos_testing import case_runner, chromium, marionette, program_facts, webkit
from demos_testing.pages import BrowserError
from site_server import SiteServer

settings = argparse.Namespace()

# The sub-path a host serves the site under, unless a case says another.
SUB_PATH = "/some/path/"

# How each engine treats full screen and Escape, as a user meets it:
#   granted   whatever the browser grants (headless Chromium): one Escape
#             ends the program when the page keeps Escape in full screen
#   twice     a key press grants full screen; the first Escape leaves it,
#             the second ends the program
#   never     no full screen at all; one Escape ends the program
FULL_SCREEN = {"chromium": "granted", "firefox": "twice", "webkit": "twice",
               "webkit-no-fullscreen": "never"}


def parse_settings(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--site-dir", required=True)
    parser.add_argument("--engine", required=True, choices=sorted(FULL_SCREEN))
    parser.add_argument("--chromium", default=chromium.CHROMIUM)
    parser.add_argument("--firefox", default=marionette.FIREFOX)
    parser.add_argument("--webkit-driver", default=webkit.DRIVER)
    parser.add_argument("--minibrowser", default="")
    known, rest = parser.parse_known_args(argv[1:])
    vars(settings).update(vars(known))
    return [argv[0]] + rest


def start_browser(engine):
    """The engine's browser, or SkipTest when it is not installed here."""
    if engine == "chromium":
        if not settings.chromium:
            raise unittest.SkipTest("no Chromium installed")
        return chromium.Browser(executable=settings.chromium)
    if not os.environ.get("DISPLAY"):
        raise unittest.SkipTest("no DISPLAY: %s draws WebGL only on a display" % engine)
    if engine == "firefox":
        if not settings.firefox:
            raise unittest.SkipTest("no Firefox (firefox-esr) installed")
        marionette.FIREFOX = settings.firefox
        return marionette.Firefox()
    minibrowser = settings.minibrowser or webkit.find_minibrowser()
    if not settings.webkit_driver or not minibrowser:
        raise unittest.SkipTest("no WebKitWebDriver (webkit2gtk-driver) or MiniBrowser "
                                "(libwebkit2gtk-4.1-0) installed")
    return webkit.WebKit(fullscreen=engine != "webkit-no-fullscreen",
                         driver=settings.webkit_driver, minibrowser=minibrowser)


def site_file(folder, root_url, url):
    """The file of the site folder that url (absolute) names when the folder
    is served at root_url, as an absolute path, or None for an address
    outside it. A folder's address names its index.html."""
    address = urllib.parse.urldefrag(url)[0].split("?")[0]
    if not address.startswith(root_url):
        return None
    relative = urllib.parse.unquote(address[len(root_url):])
    if relative == "" or relative.endswith("/"):
        relative += "index.html"
    folder = os.path.abspath(folder)
    path = os.path.normpath(os.path.join(folder, relative))
    if os.path.commonpath([path, folder]) != folder:
        return None
    return path


class SiteCase(unittest.TestCase):
    """Cases sharing one browser of the script's engine; each case serves
    the site (serve()) where it likes."""

    browser = None
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        index = os.path.join(settings.site_dir, "index.html")
        if not os.path.isfile(index):
            raise AssertionError("no landing page %s: has scripts/release.sh made the site?"
                                 % index)
        for program in program_facts.PROGRAMS:
            page = os.path.join(settings.site_dir, program, "index.html")
            if not os.path.isfile(page):
                raise AssertionError("no page %s in the site" % page)
        cls.engine = settings.engine
        cls.full_screen = FULL_SCREEN[cls.engine]
        cls.browser = start_browser(cls.engine)

    @classmethod
    def tearDownClass(cls):
        if cls.browser:
            cls.browser.close()

    def serve(self, folder=None, prefix=SUB_PATH):
        """A server of the site folder (or another copy of it) under prefix,
        closed after the case."""
        server = SiteServer(folder or settings.site_dir, prefix)
        self.addCleanup(server.close)
        return server

    def open(self, url, loaded=True):
        """A page of the site, its watcher checked to be there; on Chromium
        with the browser's own log of the page read too."""
        tab = self.browser.open(url, loaded)
        self.addCleanup(self.close_tab, tab)
        if self.engine == "chromium":
            # Sends the entries logged so far, then each new one.
            tab.send("Log.enable")
        tab.wait_for("typeof window.siteWatch === 'object'", 30,
                     "the site watcher on %s" % url)
        return tab

    def close_tab(self, tab):
        try:
            tab.close()
        except (BrowserError, OSError):
            # A browser that ended under the case fails it there.
            pass

    def problems(self, tab):
        """What went wrong on the page so far, as text: what the watcher saw
        in every engine, and on Chromium what its console and log said."""
        seen = tab.evaluate("siteWatch")
        found = ["console error: %s" % text for text in seen["errors"]]
        found += ["exception: %s" % text for text in seen["exceptions"]]
        found += ["failed to load: %s" % text for text in seen["failed"]]
        found += ["policy violation: %s" % text for text in seen["violations"]]
        if self.engine == "chromium":
            found += ["console error: %s" % text for kind, text in tab.console(("error", "assert"))]
            found += ["exception: %s" % text for text in tab.exceptions()]
            for entry in self.browser.events("Log.entryAdded", tab.session):
                entry = entry.get("entry", {})
                if entry.get("level") == "error":
                    found.append("browser log (%s): %s %s" % (
                        entry.get("source"), entry.get("text"), entry.get("url", "")))
        return found

    def assert_clean(self, tab, server, what, missing=()):
        """Nothing went wrong on the page, and every request the browser
        made was answered with a file of the site, but for the files of
        missing (paths from the site's root) that the page may ask for and
        the site does not have."""
        missing_urls = [server.url(path) for path in missing]
        problems = [problem for problem in self.problems(tab) + server.unanswered(missing)
                    if not any(problem.startswith("browser log (network): ") and
                               problem.endswith(" " + url) for url in missing_urls)]
        self.assertEqual(problems, [], "%s, in %s" % (what, self.engine))


def main():
    # As the browser tests' scripts are run: skips said in CTest's form.
    case_runner.run_cases(parse_settings(sys.argv))
