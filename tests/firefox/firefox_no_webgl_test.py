"""The pages in a Firefox without WebGL (webgl.disabled): the program
cannot create its rendering context, shows its own box for that (the
caption, text and icon of its source, after quorvane's notice), draws no
frame while it is up and, dismissed, ends as the native program does on
that failure: with exit code 1 (tests/shell checks that), the page saying
it has ended."""

import json
import os
import re

import firefox_case
from browser_case import BrowserCase, settings
from demos_testing import program_facts
from firefox_case import WEBGL_PROBE, FirefoxCase

# The native programs end with 1 after a failed context set-up
# (ShellTest.EachContextFailureShowsItsBoxAndQuitsWithoutAFrame).
EXIT_CODE = 1


def context_failure_box():
    """The caption and text of the box the program shows when it cannot
    create its rendering context, read from its source."""
    with open(os.path.join(settings.source_dir, "shell", "window_proc.cpp"), encoding="ascii") as file:
        source = file.read()
    caption = re.search(r'MessageBoxA\(\s*nullptr\s*,\s*text\s*,\s*"([^"]*)"', source)
    text = re.search(r'wglCreateContext\([^)]*\);\s*if\s*\(!renderContext\)\s*\{\s*'
                     r'FailContextSetup\("([^"]*)"\)', source)
    if not caption or not text:
        raise AssertionError("no context set-up failure box in shell/window_proc.cpp")
    return caption.group(1), text.group(1)


class NoWebglTest(FirefoxCase, BrowserCase):
    preferences = {"webgl.disabled": True}
    needs_webgl = False

    def box(self, tab):
        return tab.evaluate(
            "(() => { const box = document.getElementById('message-box');"
            " const part = s => box.querySelector(s).textContent;"
            " return {open: box.open, caption: part('.caption'), icon: part('.icon').trim(),"
            " text: part('.text')}; })()")

    def test_the_browser_has_no_webgl(self):
        tab = self.browser.open("about:blank")
        self.assertIsNone(tab.evaluate(WEBGL_PROBE))

    def test_the_program_shows_its_context_box_and_ends_with_its_exit_code(self):
        caption, text = context_failure_box()
        self.assertIn("Render Device Context", text)
        for program in ("quorvane", "ylvento"):
            with self.subTest(program=program):
                tab = self.open_page(program)
                if program_facts.has_notice(program):
                    tab.wait_for("document.getElementById('message-box').open", 30,
                                 "the notice to open")
                    notice = self.box(tab)
                    self.assertEqual(notice["icon"], "information")
                    tab.press("Enter")
                    tab.wait_for("document.getElementById('message-box').open &&"
                                 " document.querySelector('#message-box .text').textContent"
                                 " === %s" % json.dumps(text), 30, "the context box")
                else:
                    tab.wait_for("document.getElementById('message-box').open", 30,
                                 "the context box to open")
                self.assertEqual(self.box(tab), {"open": True, "caption": caption,
                                                 "icon": "error", "text": text})
                # The page runs on with the box up; the program waits for it.
                tab.settle(1000)
                self.assertTrue(self.box(tab)["open"])
                self.assertEqual(tab.evaluate("demoPage.frames"), 0)
                self.assertIsNone(tab.evaluate("demoPage.exitCode"))
                tab.press("Enter")
                tab.wait_for("demoPage.exitCode !== null", 30, "the program to end")
                self.assertEqual(tab.evaluate("demoPage.exitCode"), EXIT_CODE)
                self.assertFalse(self.box(tab)["open"])
                self.assertEqual(tab.evaluate("document.getElementById('status').textContent"),
                                 "%s has ended" % program)
                tab.settle(500)
                self.assertEqual(tab.evaluate("demoPage.frames"), 0)
                self.assertFalse(tab.evaluate("demoPage.fullscreen"))


if __name__ == "__main__":
    firefox_case.main()
