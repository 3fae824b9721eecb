"""quorvane's start-up notice on its page, in headless Chromium (and in Firefox
by tests/firefox/firefox_notice_test.py): the box comes first, with the
program's own caption, icon and text (its Windows-1251 bytes, decoded), no
frame is drawn while it is up, and its dismissal starts the frames.

Run as tests/web/CMakeLists.txt registers it: python3 notice_test.py
--web-dir=... [unittest options] (browser_case.py has the whole line).
"""

import browser_case
from browser_case import BrowserCase
from demos_testing import program_facts


class NoticeTest(BrowserCase):
    def test_the_notice_comes_first_with_the_programs_caption_icon_and_text(self):
        tab = self.open_page("quorvane")
        tab.wait_for("document.getElementById('message-box').open", 30, "the notice to open")
        shown = tab.evaluate(
            "(() => { const box = document.getElementById('message-box');"
            " const part = s => box.querySelector(s);"
            " return {caption: part('.caption').textContent, icon: part('.icon').textContent,"
            " text: part('.text').textContent, button: part('button').textContent,"
            " modal: box.matches(':modal')}; })()")
        self.assertEqual(shown["caption"], program_facts.NOTICE_CAPTION)
        self.assertEqual(shown["icon"].strip(), "information")
        self.assertEqual(shown["text"], program_facts.NOTICE_TEXT)
        # The text as the program hands it to the system, in Windows-1251,
        # decoded by the page.
        self.assertEqual(shown["text"].encode("cp1251"), program_facts.NOTICE_BYTES)
        self.assertEqual(shown["button"].strip(), "OK")
        self.assertTrue(shown["modal"], "the notice is not shown as a modal box")
        # Decoded, not shown byte for byte: five lines, mostly Cyrillic.
        self.assertEqual(len(shown["text"].split("\n")), 5)
        cyrillic = [c for c in shown["text"] if "\u0400" <= c <= "\u04ff"]
        self.assertGreater(len(cyrillic), 30)

    def test_no_frame_while_the_notice_is_up_and_frames_after_it(self):
        # Each way of dismissing the box: its OK button clicked, or Enter on
        # the button the box focuses.
        for dismissal in ("click", "Enter"):
            with self.subTest(dismissal=dismissal):
                tab = self.open_page("quorvane")
                tab.wait_for("document.getElementById('message-box').open", 30,
                             "the notice to open")
                # The page runs on for a while with the box up.
                tab.settle(1000)
                self.assertEqual(tab.evaluate("demoPage.frames"), 0)
                self.assertTrue(tab.evaluate("document.getElementById('message-box').open"))
                self.assertIsNone(tab.evaluate("demoPage.exitCode"))
                if dismissal == "click":
                    tab.click("#message-box button")
                else:
                    tab.press("Enter")
                tab.wait_for("!document.getElementById('message-box').open", 30,
                             "the notice to close")
                first = tab.wait_for("demoPage.frames", 60, "the first frame")
                tab.wait_for("demoPage.frames > %d" % first, 60, "frames to go on")
                self.assertIsNone(tab.evaluate("demoPage.exitCode"))
                self.assertGreater(tab.canvas_pixels().lit_count(), 1000,
                                   "the swarm is not on the canvas")

    def test_ylvento_has_no_notice(self):
        tab = self.open_page("ylvento")
        tab.wait_for("demoPage.frames > 0", 60, "ylvento's first frame")
        self.assertFalse(tab.evaluate("document.getElementById('message-box').open"))


if __name__ == "__main__":
    browser_case.main()
