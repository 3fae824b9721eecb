"""What the browser test scripts share: their settings from the command line
(given by tests/web/CMakeLists.txt and tests/firefox/CMakeLists.txt), one
browser per script (headless Chromium here; tests/firefox puts Firefox in
its place), opening a program's page and bringing it to its frames, and
main(), which runs a script's cases (demos_testing.case_runner).

Each tests/web/<case>_test.py holds its cases and ends with main(); the
Firefox scripts import those modules by name, with tests/web on PYTHONPATH:

    PYTHONPATH=tests/support/python python3 tests/web/picture_test.py \
        --web-dir=build/web --source-dir=. --quorvane=... [unittest options]
"""

import argparse
import os
import sys
import unittest

from demos_testing import case_runner, chromium, program_facts
from demos_testing.page_server import PageServer

settings = argparse.Namespace()


def parse_settings(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--web-dir", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--chromium", default=chromium.CHROMIUM)
    parser.add_argument("--sox", default="sox")
    parser.add_argument("--quorvane")
    parser.add_argument("--ylvento")
    parser.add_argument("--capture-preload")
    parser.add_argument("--dismiss-notice")
    known, rest = parser.parse_known_args(argv[1:])
    vars(settings).update(vars(known))
    return [argv[0]] + rest


# What a page's service worker and its caches leave in the browser,
# removed before each page a case opens, so that it meets the page as on a
# first visit (its files from the server, which a test may hold back or
# change) and not from an earlier page's cache.
FORGET_OFFLINE_COPY = (
    "Promise.all([navigator.serviceWorker ? navigator.serviceWorker.getRegistrations()"
    "  .then(rs => Promise.all(rs.map(r => r.unregister()))) : null,"
    " self.caches ? caches.keys().then(ks => Promise.all(ks.map(k => caches.delete(k)))) : null])"
    " .then(() => true)")


def page_path(program, frames=None):
    return "%s/index.html%s" % (program, "?frames=%d" % frames if frames else "")


class BrowserCase(unittest.TestCase):
    """Cases sharing one browser and one server of the pages' folder (or of
    the folder a subclass names in served_folder())."""

    browser = None
    server = None

    @classmethod
    def served_folder(cls):
        return settings.web_dir

    @classmethod
    def setUpClass(cls):
        for program in program_facts.PROGRAMS:
            page = os.path.join(settings.web_dir, program, "index.html")
            if not os.path.isfile(page):
                raise AssertionError("no page %s: has scripts/build-web.sh run?" % page)
        cls.server = PageServer(cls.served_folder())
        cls.browser = chromium.Browser(executable=settings.chromium)

    @classmethod
    def tearDownClass(cls):
        if cls.browser:
            cls.browser.close()
        if cls.server:
            cls.server.close()

    def open_page(self, program, frames=None, keys=""):
        """A new tab with the program's page, its demoPage there. Keys given
        are pressed on the page before its program starts (its code is held
        back by the server until then), so that the program takes them
        before its first frame."""
        self.forget_offline_copy()
        if keys:
            code = "/%s/%s.js" % (program, program)
            self.server.hold(code)
            self.addCleanup(self.server.release, code)
        tab = self.browser.open(self.server.url(page_path(program, frames)), loaded=not keys)
        self.addCleanup(self.close_tab, tab)
        tab.wait_for("typeof window.demoPage === 'object' && window.demoPage !== null", 30,
                     "window.demoPage on the %s page" % program)
        if keys:
            for name in keys:
                tab.press(name)
            self.assertEqual(tab.evaluate("demoPage.frames"), 0)
            self.server.release(code)
        return tab

    def forget_offline_copy(self):
        """Unregisters the served pages' service workers and deletes their
        caches, from a page of the same origin (the served folder's listing)."""
        tab = self.browser.open(self.server.url(""))
        try:
            tab.evaluate(FORGET_OFFLINE_COPY)
        finally:
            tab.close()

    def close_tab(self, tab):
        """Closes a tab of a case, once the page's Content-Security-Policy
        is found to have refused nothing there; a page that is gone already
        is not looked at."""
        try:
            violations = tab.evaluate("window.demoPage ? demoPage.violations : []")
        except chromium.BrowserError:
            violations = []
        try:
            tab.close()
        except chromium.BrowserError:
            pass
        self.assertEqual(violations, [], "the page's Content-Security-Policy refused these")

    def press_escape_to_end(self, tab):
        """Escape as the page promises it: it ends the program at once when
        the page is not in full screen or keeps Escape for itself there
        (demoPage.keepsEscape); otherwise the first press leaves full screen
        and the second ends the program."""
        # The keyboard lock that keeps Escape is asked for once full screen
        # has come; its answer is waited for.
        tab.settle(300)
        if tab.evaluate("demoPage.fullscreen && !demoPage.keepsEscape"):
            tab.press("Escape")
            tab.wait_for("!demoPage.fullscreen", 30, "the first Escape to leave full screen")
            tab.settle(300)
            self.assertIsNone(tab.evaluate("demoPage.exitCode"),
                              "the program ended on leaving full screen")
            frames = tab.evaluate("demoPage.frames")
            tab.wait_for("demoPage.frames > %d" % frames, 30, "frames after leaving full screen")
        tab.press("Escape")

    def start_drawing(self, tab, program, by_tap=False):
        """Dismisses the notice where there is one (by a click on its OK
        button, or a tap on a phone's page) and waits for the first frame."""
        if program_facts.has_notice(program):
            tab.wait_for("document.getElementById('message-box').open", 30,
                         "the notice to open")
            if by_tap:
                tab.tap_element("#message-box button")
            else:
                tab.click("#message-box button")
        tab.wait_for("demoPage.frames > 0", 60, "the first frame of %s" % program)

    def held_picture(self, tab, frames):
        """Waits for the page to hold at the frame it was opened with, checks
        that it stays there, and returns the canvas's picture."""
        tab.wait_for("demoPage.frames >= %d" % frames, 120, "frame %d" % frames)
        tab.settle(200)
        self.assertEqual(tab.evaluate("demoPage.frames"), frames,
                         "the page went past the frame it was to hold at")
        return tab.canvas_pixels()


def main():
    """Runs the script's cases with the settings of its command line."""
    case_runner.run_cases(parse_settings(sys.argv))
