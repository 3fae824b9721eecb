"""quorvane's start-up notice on its page: the box comes first, with the
program's own caption, icon and text (its Windows-1251 bytes, decoded), no
frame is drawn while it is up, and its dismissal starts the frames."""

import os
import re
import unittest

import web_test
from web_test import BrowserCase, settings


def c_string(source, name):
    """The bytes of the C string constant `name` in a C++ source: the
    adjacent literals of its initialiser joined, escapes resolved, as a
    compiler reads them (a \\x escape takes every hex digit after it)."""
    match = re.search(r"\b%s\s*\[\s*\]\s*=(.*?);" % re.escape(name), source, re.S)
    if not match:
        raise AssertionError("no constant %s in the source" % name)
    initialiser = re.sub(r"//[^\n]*", "", match.group(1))
    value = bytearray()
    for literal in re.findall(r'"((?:[^"\\]|\\.)*)"', initialiser):
        at = 0
        while at < len(literal):
            c = literal[at]
            if c != "\\":
                value += c.encode("ascii")
                at += 1
                continue
            kind = literal[at + 1]
            if kind == "x":
                digits = re.match(r"[0-9A-Fa-f]+", literal[at + 2:]).group(0)
                code = int(digits, 16)
                if code > 0xFF:
                    raise AssertionError("escape \\x%s does not fit a byte" % digits)
                value.append(code)
                at += 2 + len(digits)
            else:
                simple = {"n": 10, "t": 9, "r": 13, "\\": 92, '"': 34, "'": 39, "0": 0}
                value.append(simple[kind])
                at += 2
    return bytes(value)


def program_notice():
    path = os.path.join(settings.source_dir, "swarm", "startup_notice.cpp")
    with open(path, encoding="ascii") as file:
        source = file.read()
    return c_string(source, "kNoticeCaption"), c_string(source, "kNoticeText")


class NoticeTest(BrowserCase):
    def test_the_notice_comes_first_with_the_programs_caption_icon_and_text(self):
        caption, text = program_notice()
        tab = self.open_page("quorvane")
        tab.wait_for("document.getElementById('message-box').open", 30, "the notice to open")
        shown = tab.evaluate(
            "(() => { const box = document.getElementById('message-box');"
            " const part = s => box.querySelector(s);"
            " return {caption: part('.caption').textContent, icon: part('.icon').textContent,"
            " text: part('.text').textContent, button: part('button').textContent,"
            " modal: box.matches(':modal')}; })()")
        self.assertEqual(shown["caption"], caption.decode("cp1251"))
        self.assertEqual(shown["icon"].strip(), "information")
        self.assertEqual(shown["text"], text.decode("cp1251"))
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
    web_test.main()
