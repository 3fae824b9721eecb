"""Escape in Firefox, which lets no page keep Escape in full screen: a key
press on the page grants the full screen the program asks for; the first
Escape there leaves full screen and the program runs on; the second ends it
with exit code 1, the page saying it has ended, and no frame follows. Escape while
quorvane's notice is up is tests/web's case."""


import escape_test
import firefox_case
from firefox_case import FirefoxCase

# Each program, what its page shows before the key press that grants the
# full screen the program asks for, and that key: quorvane asks once its
# notice is gone, so Enter on the notice grants it; ylvento asks at its
# start, with no gesture to grant it by, and w (which nudges its camera)
# does.
CASES = [
    ("quorvane", "document.getElementById('message-box').open", "Enter"),
    ("ylvento", "demoPage.frames >= 3", "w"),
]


class EscapeTest(FirefoxCase, escape_test.EscapeTest):
    def status(self, tab):
        return tab.evaluate("document.getElementById('status').textContent")

    def frames_go_on(self, tab, what):
        frames = tab.evaluate("demoPage.frames")
        tab.wait_for("demoPage.frames > %d" % (frames + 2), 60, "frames to go on %s" % what)

    def test_escape_ends_the_program_with_exit_code_1_and_no_frame_follows(self):
        for program, before, key in CASES:
            with self.subTest(program=program):
                tab = self.open_page(program)
                tab.wait_for(before, 60)
                self.assertFalse(tab.evaluate("demoPage.fullscreen"))
                self.assertIsNone(tab.evaluate("document.fullscreenElement"))

                tab.press(key)
                tab.wait_for("demoPage.fullscreen", 30, "full screen after a key press")
                self.assertEqual(tab.evaluate("document.fullscreenElement.id"), "screen")
                # The canvas fills the screen (its picture scaled in it).
                shown = tab.evaluate(
                    "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                    " return [r.width, r.height, innerWidth, innerHeight]; })()")
                self.assertEqual(shown[:2], shown[2:], "the canvas does not fill the screen")
                # Firefox lets the page keep no Escape.
                tab.settle(300)
                self.assertFalse(tab.evaluate("demoPage.keepsEscape"))
                self.frames_go_on(tab, "in full screen")
                self.assertIsNone(tab.evaluate("demoPage.exitCode"))
                running_status = self.status(tab)

                tab.press("Escape")
                tab.wait_for("!demoPage.fullscreen", 30, "the first Escape to leave full screen")
                self.assertIsNone(tab.evaluate("document.fullscreenElement"))
                self.frames_go_on(tab, "after the first Escape")
                self.assertIsNone(tab.evaluate("demoPage.exitCode"),
                                  "the first Escape ended the program")
                self.assertEqual(self.status(tab), running_status)

                tab.press("Escape")
                tab.wait_for("demoPage.exitCode !== null", 30, "the second Escape to end it")
                self.assertEqual(tab.evaluate("demoPage.exitCode"), 1)
                self.assertEqual(self.status(tab), "%s has ended" % program)
                self.assertFalse(tab.evaluate("demoPage.fullscreen"))
                last = tab.evaluate("demoPage.frames")
                # The page goes on; the program draws no more and a key
                # press after its end neither draws nor asks for full screen.
                tab.settle(1000)
                self.assertEqual(tab.evaluate("demoPage.frames"), last)
                tab.press("w")
                tab.settle(500)
                self.assertEqual(tab.evaluate("demoPage.frames"), last)
                self.assertFalse(tab.evaluate("demoPage.fullscreen"))
                self.assertEqual(tab.evaluate("demoPage.exitCode"), 1)


if __name__ == "__main__":
    firefox_case.main()
