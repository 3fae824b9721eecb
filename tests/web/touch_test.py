"""The pages on a phone: headless Chromium showing them in a phone's
viewport (390 x 844 CSS pixels, and turned, 844 x 390) with a touch screen
in place of the keyboard and mouse.

ylvento's gestures draw what the keys they stand for draw: its page held at
a frame after a gesture made before its first frame shows the very picture
of its desktop page held there after the key (whose pictures the picture
cases hold against Mesa's), and the gestures' own effects show in it: a tap
turns the points into the line strip, a two-finger tap steps back through
the empty frames to the points, and a sideways swipe moves the points the
way the finger went. No gesture ends a program; a tap asks for full screen
as a click does; quorvane's notice is dismissed by a tap on its OK.

The page fits the phone's viewport in both orientations (the canvas whole
and in its 4:3 shape, filling the width or the height, nothing to scroll),
in full screen too, and the gestures' hint shows there and not on the
desktop page, which keeps its 800 x 600 canvas at the top left.

Run as tests/web/CMakeLists.txt registers it: python3 touch_test.py
--web-dir=... [unittest options] (browser_case.py has the whole line).
"""

import browser_case
from browser_case import BrowserCase, page_path
from demos_testing import program_facts
from picture_shift import shifted_matches

PORTRAIT, LANDSCAPE = (390, 844), (844, 390)
ORIENTATIONS = {PORTRAIT: "portrait", LANDSCAPE: "landscape"}

# How far a swipe in the cases draws the finger, in CSS pixels: well beyond
# the page's least swipe, within the canvas in either orientation.
SWIPE = 150


def perform(tab, gesture):
    """One of the gestures, made in the middle of the canvas."""
    x, y = tab.centre_of("#canvas")[:2]
    if gesture == "tap":
        tab.tap(x, y)
    elif gesture == "two-finger tap":
        tab.tap(x, y, fingers=2)
    elif gesture == "three-finger tap":
        tab.tap(x, y, fingers=3)
    elif gesture == "swipe right":
        tab.swipe(x - SWIPE / 2, y, x + SWIPE / 2, y)
    elif gesture == "swipe left":
        tab.swipe(x + SWIPE / 2, y, x - SWIPE / 2, y)
    elif gesture == "swipe down":
        tab.swipe(x, y - SWIPE / 2, x, y + SWIPE / 2)
    elif gesture == "swipe up":
        tab.swipe(x, y + SWIPE / 2, x, y - SWIPE / 2)
    else:
        raise ValueError("no gesture " + gesture)


# Each gesture ylvento's page knows, the key it stands for, and the frame
# compared (as the picture cases compare the key's).
GESTURES = [
    ("tap", "q", 5),
    ("two-finger tap", "a", 2),
    ("swipe left", "w", 30),
    ("swipe right", "s", 30),
]


# Where the page's parts are, in CSS pixels of the viewport, and how far
# its document and body reach.
LAYOUT = """(() => {
  const rect = element => {
    if (!element) return null;
    const r = element.getBoundingClientRect();
    return {left: r.left, top: r.top, right: r.right, bottom: r.bottom,
            width: r.width, height: r.height,
            display: getComputedStyle(element).display};
  };
  const canvas = document.getElementById('canvas');
  const hint = document.getElementById('touch-hint');
  return {
    width: innerWidth, height: innerHeight,
    scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight,
             document.body.scrollWidth, document.body.scrollHeight],
    canvas: rect(canvas), fit: getComputedStyle(canvas).objectFit,
    status: rect(document.getElementById('status')),
    hint: rect(hint), hintText: hint ? hint.textContent : '',
    fullscreen: demoPage.fullscreen,
  };
})()"""

# Tries to scroll the page as far as it goes and says where it came to.
SCROLL_AWAY = ("(() => { window.scrollTo(10000, 10000); const at = [scrollX, scrollY];"
               " window.scrollTo(0, 0); return at; })()")


class TouchTest(BrowserCase):
    # The pictures of the pages held at a frame, by (gesture or keys, frame).
    phone_pictures = {}
    desktop_pictures = {}

    def open_phone_page(self, program, size, frames=None, gestures=()):
        """A new tab with the program's page in a phone's viewport of size,
        its demoPage there. Gestures given are made on the page before its
        program starts, so that it takes them before its first frame (as
        open_page does with keys)."""
        self.forget_offline_copy()
        code = "/%s/%s.js" % (program, program)
        if gestures:
            self.server.hold(code)
            self.addCleanup(self.server.release, code)
        tab = self.browser.open("about:blank")
        self.addCleanup(self.close_tab, tab)
        tab.emulate_phone(*size)
        tab.navigate(self.server.url(page_path(program, frames)), wait=not gestures)
        tab.wait_for("typeof window.demoPage === 'object' && window.demoPage !== null", 30,
                     "window.demoPage on the %s page" % program)
        if gestures:
            for gesture in gestures:
                perform(tab, gesture)
            self.assertEqual(tab.evaluate("demoPage.frames"), 0)
            self.server.release(code)
        return tab

    def phone_picture(self, gesture, frame):
        """ylvento's picture of the frame on the phone, after the gesture
        (none: "")."""
        key = (gesture, frame)
        if key not in self.phone_pictures:
            tab = self.open_phone_page("ylvento", PORTRAIT, frame,
                                       (gesture,) if gesture else ())
            self.start_drawing(tab, "ylvento", by_tap=True)
            self.phone_pictures[key] = self.held_picture(tab, frame)
            self.close_tab(tab)
        return self.phone_pictures[key]

    def desktop_picture(self, keys, frame):
        """ylvento's picture of the frame on the desktop page, after the
        keys."""
        key = (keys, frame)
        if key not in self.desktop_pictures:
            tab = self.open_page("ylvento", frame, keys)
            self.start_drawing(tab, "ylvento")
            self.desktop_pictures[key] = self.held_picture(tab, frame)
            self.close_tab(tab)
        return self.desktop_pictures[key]

    def frames_go_on(self, tab, what):
        frames = tab.evaluate("demoPage.frames")
        tab.wait_for("demoPage.frames > %d" % (frames + 2), 60, "frames to go on %s" % what)

    # --- ylvento's gestures ---

    def test_each_gesture_draws_what_its_key_draws(self):
        for gesture, key, frame in GESTURES:
            with self.subTest(gesture=gesture, key=key):
                touched = self.phone_picture(gesture, frame)
                self.assertEqual(touched.rgb, self.desktop_picture(key, frame).rgb,
                                 "frame %d after a %s is not the frame after %s"
                                 % (frame, gesture, key))
                self.assertNotEqual(touched.rgb, self.phone_picture("", frame).rgb,
                                    "the %s left the picture as it was" % gesture)
        # Untouched, the phone's page draws the desktop page's picture.
        self.assertEqual(self.phone_picture("", 30).rgb, self.desktop_picture("", 30).rgb)

    def test_a_tap_draws_the_line_strip_and_a_two_finger_tap_steps_back(self):
        # The line strip across the whole cloud lights many times as many
        # pixels as the points.
        points = self.phone_picture("", 5)
        self.assertGreater(points.lit_count(), 1000, "nothing drawn")
        self.assertGreater(self.phone_picture("tap", 5).lit_count(), 10 * points.lit_count())
        # Back from the points: two empty frames, then the points again.
        self.assertEqual(self.phone_picture("two-finger tap", 2).lit_count(), 0,
                         "a frame was drawn after a two-finger tap")
        self.assertEqual(self.phone_picture("two-finger tap", 3).rgb,
                         self.phone_picture("", 3).rgb,
                         "frame 3 after a two-finger tap is not the points of frame 3")

    def test_a_sideways_swipe_moves_the_picture_the_way_the_finger_went(self):
        # The far points stay where they were; the near ones move a pixel,
        # the way the finger went.
        still = self.phone_picture("", 30)
        for gesture, way in (("swipe right", 1), ("swipe left", -1)):
            with self.subTest(gesture=gesture):
                moved = self.phone_picture(gesture, 30)
                along = shifted_matches(moved, still, way)
                against = shifted_matches(moved, still, -way)
                print("%s: %d points moved the finger's way, %d the other way"
                      % (gesture, along, against))
                self.assertGreater(along, 300)
                self.assertGreater(along, 2 * against)

    def test_no_gesture_ends_the_program_and_a_tap_asks_for_full_screen(self):
        tab = self.open_phone_page("ylvento", PORTRAIT)
        self.start_drawing(tab, "ylvento", by_tap=True)
        self.assertFalse(tab.evaluate("demoPage.fullscreen"))
        perform(tab, "tap")
        tab.wait_for("demoPage.fullscreen", 30, "full screen after a tap")
        for gesture in ("two-finger tap", "three-finger tap", "swipe left", "swipe right",
                        "swipe up", "swipe down", "tap"):
            with self.subTest(gesture=gesture):
                perform(tab, gesture)
                self.frames_go_on(tab, "after a " + gesture)
                self.assertIsNone(tab.evaluate("demoPage.exitCode"),
                                  "a %s ended the program" % gesture)

    # --- quorvane's notice ---

    def test_a_tap_on_ok_dismisses_quorvanes_notice(self):
        tab = self.open_phone_page("quorvane", PORTRAIT)
        tab.wait_for("document.getElementById('message-box').open", 30, "the notice to open")
        tab.settle(500)
        self.assertEqual(tab.evaluate("demoPage.frames"), 0)
        tab.tap_element("#message-box button")
        tab.wait_for("!document.getElementById('message-box').open", 30,
                     "the notice to close")
        tab.wait_for("demoPage.frames", 60, "the first frame")
        self.frames_go_on(tab, "after the notice")
        self.assertIsNone(tab.evaluate("demoPage.exitCode"))
        self.assertGreater(tab.canvas_pixels().lit_count(), 1000,
                           "the swarm is not on the canvas")

    # --- The page on the phone ---

    def check_fits(self, layout, what):
        """The canvas whole in the viewport, in its shape, filling the width
        or the height, and nothing of the page beyond the viewport."""
        width, height = layout["width"], layout["height"]
        for reach, bound in zip(layout["scroll"], (width, height, width, height)):
            self.assertLessEqual(reach, bound, "%s: the page reaches beyond the viewport: %s"
                                 % (what, layout))
        canvas = layout["canvas"]
        shown = dict(canvas)
        if layout["fullscreen"]:
            # Full screen, the canvas fills the screen and its picture is
            # shown contained in it.
            self.assertEqual(layout["fit"], "contain", what)
            picture_width, picture_height = program_facts.PROGRAM_MODE
            scale = min(canvas["width"] / picture_width, canvas["height"] / picture_height)
            shown["width"], shown["height"] = picture_width * scale, picture_height * scale
        self.assertGreaterEqual(canvas["left"], 0, what)
        self.assertGreaterEqual(canvas["top"], 0, what)
        self.assertLessEqual(canvas["right"], width + 0.5, what)
        self.assertLessEqual(canvas["bottom"], height + 0.5, what)
        self.assertAlmostEqual(shown["width"] / shown["height"], 4 / 3, delta=0.01,
                               msg="%s: the picture is out of shape: %s" % (what, shown))
        fills = max(shown["width"] / width, shown["height"] / height)
        self.assertGreaterEqual(fills, 0.99, "%s: the picture fills neither the width nor"
                                " the height: %s" % (what, layout))

    def check_notes(self, layout, program, what):
        """The status line, and ylvento's hint, whole in the viewport and
        clear of the picture."""
        notes = [("status", layout["status"])]
        if program == "ylvento":
            notes.append(("hint", layout["hint"]))
        for name, rect in notes:
            self.assertNotEqual(rect["display"], "none", "%s: no %s" % (what, name))
            self.assertGreater(rect["height"], 0, "%s: no %s" % (what, name))
            self.assertGreaterEqual(rect["left"], 0, "%s: %s" % (what, name))
            self.assertGreaterEqual(rect["top"], 0, "%s: %s" % (what, name))
            self.assertLessEqual(rect["right"], layout["width"], "%s: %s" % (what, name))
            self.assertLessEqual(rect["bottom"], layout["height"], "%s: %s" % (what, name))
            canvas = layout["canvas"]
            apart = (rect["left"] >= canvas["right"] or rect["right"] <= canvas["left"] or
                     rect["top"] >= canvas["bottom"] or rect["bottom"] <= canvas["top"])
            self.assertTrue(apart, "%s: the %s lies over the picture: %s" % (what, name, layout))

    def test_the_page_fits_the_phone_turned_either_way_and_in_full_screen(self):
        for program in program_facts.PROGRAMS:
            with self.subTest(program=program):
                tab = self.open_phone_page(program, PORTRAIT)
                # Full screen comes with the first tap (quorvane's on the OK
                # of its notice): before it, the page as it loaded, with
                # ylvento drawing and quorvane's notice up.
                if program_facts.has_notice(program):
                    tab.wait_for("document.getElementById('message-box').open", 30,
                                 "the notice to open")
                else:
                    tab.wait_for("demoPage.frames > 0", 60, "the first frame of " + program)
                # The phone turned one way and the other, then in full
                # screen, turned again.
                for size, fullscreen in ((PORTRAIT, False), (LANDSCAPE, False),
                                         (LANDSCAPE, True), (PORTRAIT, True)):
                    what = "%s, %s%s" % (program, ORIENTATIONS[size],
                                         ", full screen" if fullscreen else "")
                    tab.emulate_phone(*size)
                    if fullscreen and not tab.evaluate("demoPage.fullscreen"):
                        if tab.evaluate("demoPage.frames") == 0:
                            self.start_drawing(tab, program, by_tap=True)
                        else:
                            perform(tab, "tap")
                        tab.wait_for("demoPage.fullscreen", 30, "full screen after a tap")
                    tab.wait_for("innerWidth === %d && innerHeight === %d" % size, 30,
                                 "the viewport turned %s" % ORIENTATIONS[size])
                    tab.settle(300)
                    layout = tab.evaluate(LAYOUT)
                    self.assertEqual(layout["fullscreen"], fullscreen, what)
                    self.check_fits(layout, what)
                    if not fullscreen:
                        self.check_notes(layout, program, what)
                    self.assertEqual(tab.evaluate(SCROLL_AWAY), [0, 0],
                                     "%s: the page scrolls" % what)
                    if size == PORTRAIT and not fullscreen:
                        self.assertAlmostEqual(layout["canvas"]["width"], size[0], delta=0.5,
                                               msg="%s: the picture is not as wide as the"
                                               " viewport" % what)
                    if size == LANDSCAPE and not fullscreen:
                        self.assertAlmostEqual(layout["canvas"]["height"], size[1], delta=0.5,
                                               msg="%s: the picture is not as high as the"
                                               " viewport" % what)
                self.assertIsNone(tab.evaluate("demoPage.exitCode"))

    def test_the_hint_shows_on_the_phone_only(self):
        phone = self.open_phone_page("ylvento", PORTRAIT)
        self.start_drawing(phone, "ylvento", by_tap=True)
        layout = phone.evaluate(LAYOUT)
        self.assertEqual(layout["hint"]["display"], "block")
        self.assertGreater(layout["hint"]["height"], 0)
        for gesture in ("Tap", "Two-finger tap", "Swipe sideways"):
            self.assertIn(gesture, layout["hintText"])
        # quorvane has no gestures, so no hint.
        quorvane = self.open_phone_page("quorvane", PORTRAIT)
        self.start_drawing(quorvane, "quorvane", by_tap=True)
        self.assertIsNone(quorvane.evaluate(LAYOUT)["hint"], "quorvane's page has a hint")
        # The desktop page: no hint, and its canvas of the program mode at
        # the top left.
        for program in program_facts.PROGRAMS:
            with self.subTest(desktop=program):
                desktop = self.open_page(program)
                self.start_drawing(desktop, program)
                layout = desktop.evaluate(LAYOUT)
                self.assertTrue(layout["hint"] is None or layout["hint"]["display"] == "none",
                                "the desktop page shows the hint: %s" % layout["hint"])
                canvas = layout["canvas"]
                self.assertEqual([canvas[side] for side in ("left", "top", "width", "height")],
                                 [0, 0, *program_facts.PROGRAM_MODE])


if __name__ == "__main__":
    browser_case.main()
