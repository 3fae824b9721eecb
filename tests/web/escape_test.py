"""Escape ends either program on its page, in headless Chromium
(tests/firefox/firefox_escape_test.py builds Firefox's case on these): the
page says plainly that it has ended, with the exit code 1 in demoPage, and
no frame follows.

Run as tests/web/CMakeLists.txt registers it: python3 escape_test.py
--web-dir=... [unittest options] (browser_case.py has the whole line).
"""

import browser_case
from browser_case import BrowserCase


class EscapeTest(BrowserCase):
    def test_escape_ends_the_program_with_exit_code_1_and_no_frame_follows(self):
        for program in ("quorvane", "ylvento"):
            with self.subTest(program=program):
                tab = self.open_page(program)
                self.start_drawing(tab, program)
                running = tab.wait_for("demoPage.frames >= 3 && demoPage.frames", 60)
                self.assertIsNone(tab.evaluate("demoPage.exitCode"))
                self.press_escape_to_end(tab)
                tab.wait_for("demoPage.exitCode !== null", 30, "the program to end")
                self.assertEqual(tab.evaluate("demoPage.exitCode"), 1)
                self.assertEqual(tab.evaluate("document.getElementById('status').textContent"),
                                 "%s has ended" % program)
                last = tab.evaluate("demoPage.frames")
                self.assertGreaterEqual(last, running)
                # The page goes on for a while; the program draws no more.
                tab.settle(1000)
                self.assertEqual(tab.evaluate("demoPage.frames"), last)
                self.assertEqual(tab.evaluate("demoPage.exitCode"), 1)
                # Keys after the end reach nothing.
                tab.press("q")
                tab.settle(300)
                self.assertEqual(tab.evaluate("demoPage.frames"), last)

    def test_escape_while_quorvanes_notice_is_up_does_not_end_it(self):
        # The box is modal: Escape closes the box (the program goes on, as
        # for any dismissal) or is taken by it, never by the program.
        tab = self.open_page("quorvane")
        tab.wait_for("document.getElementById('message-box').open", 30, "the notice to open")
        tab.press("Escape")
        tab.settle(300)
        self.assertIsNone(tab.evaluate("demoPage.exitCode"))
        if tab.evaluate("document.getElementById('message-box').open"):
            tab.click("#message-box button")
        tab.wait_for("demoPage.frames > 0", 60, "frames after the notice")
        self.assertIsNone(tab.evaluate("demoPage.exitCode"))


if __name__ == "__main__":
    browser_case.main()
