"""Start again, in headless Chromium: once a program has ended, the page says so plainly (not as
a failure) and its button starts the program again on the same page, with
no reload: a fresh instance on a fresh canvas, quorvane's notice first
again, frames again, and Escape ends that run too.

Run as tests/web/CMakeLists.txt registers it: python3 restart_test.py
--web-dir=... [unittest options] (browser_case.py has the whole line).
"""

import browser_case
from browser_case import BrowserCase
from demos_testing import program_facts

STATUS = "document.getElementById('status').textContent"
BUTTON_SHOWN = ("(() => { const b = document.getElementById('start-again');"
                " return !b.hidden && b.getBoundingClientRect().width > 0; })()")


class RestartTest(BrowserCase):
    def end_with_escape(self, tab, program):
        self.press_escape_to_end(tab)
        tab.wait_for("demoPage.exitCode !== null", 30, "the program to end")
        self.assertEqual(tab.evaluate("demoPage.exitCode"), 1)
        self.assertEqual(tab.evaluate(STATUS), "%s has ended" % program)
        self.assertTrue(tab.evaluate(BUTTON_SHOWN), "no Start again button after the end")

    def test_start_again_runs_the_program_afresh_without_a_reload(self):
        for program in ("quorvane", "ylvento"):
            with self.subTest(program=program):
                tab = self.open_page(program)
                self.assertFalse(tab.evaluate(BUTTON_SHOWN), "Start again shown before the end")
                self.start_drawing(tab, program)
                tab.wait_for("demoPage.frames >= 3", 60, "frames of the first run")
                # What a reload would lose: a mark on the page, and the
                # first run's canvas.
                tab.evaluate("window.notReloaded = true;"
                             " window.firstCanvas = document.getElementById('canvas'); true")
                self.end_with_escape(tab, program)

                tab.click("#start-again")
                tab.wait_for("demoPage.starts === 2", 30, "the second start")
                self.assertFalse(tab.evaluate(BUTTON_SHOWN), "Start again shown while running")
                if program_facts.has_notice(program):
                    tab.wait_for("document.getElementById('message-box').open", 30,
                                 "the notice of the second run")
                    tab.settle(300)
                    self.assertEqual(tab.evaluate("demoPage.frames"), 0,
                                     "a frame before the second run's notice was dismissed")
                self.start_drawing(tab, program)
                tab.wait_for("demoPage.frames >= 3", 60, "frames of the second run")
                self.assertIsNone(tab.evaluate("demoPage.exitCode"))
                self.assertEqual(tab.evaluate(STATUS), "%s is running" % program)
                self.assertTrue(tab.evaluate("window.notReloaded === true"), "the page was reloaded")
                self.assertTrue(tab.evaluate(
                    "(() => { const c = document.getElementById('canvas');"
                    " return c !== window.firstCanvas && c.isConnected && !firstCanvas.isConnected"
                    " && c.width === %d && c.height === %d; })()" % program_facts.PROGRAM_MODE),
                    "the second run is not on a fresh canvas in the first one's place")

                self.end_with_escape(tab, program)
                last = tab.evaluate("demoPage.frames")
                tab.settle(1000)
                self.assertEqual(tab.evaluate("demoPage.frames"), last,
                                 "frames after the second run ended")
                self.assertEqual(tab.evaluate("demoPage.starts"), 2)
                ended = [text for kind, text in tab.console(("info",))
                         if text == "%s ended with exit code 1" % program]
                self.assertEqual(len(ended), 2, "the console's lines of the two ends")
                self.assertEqual(tab.exceptions(), [])


if __name__ == "__main__":
    browser_case.main()
