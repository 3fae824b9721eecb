"""The pages' frames against Mesa's: the same frame of the same program,
drawn by the native program on the test display (read back by the capture
preload) and by the page held at that frame in headless Chromium (in
Firefox by tests/firefox/firefox_picture_test.py), with the same keys taken
before it.

The keys reach the two sides at different frames (the page takes them
before its first frame, the native program after its first), which leaves
the frame compared the same: the draw mode is read only by the frame's
dispatch, and a w or s nudge shifts the aim point by the same amount
whatever the frame it came in, as long as the aim point is still on its way
to the first target (the first few hundred frames) and the nudge came two
frames before the one compared.

Run as tests/web/CMakeLists.txt registers it: python3 picture_test.py
--web-dir=... [unittest options] (browser_case.py has the whole line).
"""

import os

import browser_case
from browser_case import BrowserCase, settings
from demos_testing import program_facts
from demos_testing.native_frame import capture_frame
from demos_testing.pixels import Agreement, write_ppm

POINTS, LINE_STRIP, TRIANGLE_STRIP = "points", "line strip", "triangle strip"

# Each case: the program, the keys pressed, the primitive it then draws,
# the frame compared. A few frames in, so that the run is quick: the strips'
# frames are slow to draw (the triangle strip's most of all, in software on
# both sides); the nudges' frame gives the camera time to carry the nudge
# over some pixels.
CASES = [
    ("quorvane", "", POINTS, 3),
    ("ylvento", "", POINTS, 30),
    ("ylvento", "w", POINTS, 30),
    ("ylvento", "s", POINTS, 30),
    ("ylvento", "q", LINE_STRIP, 5),
    ("ylvento", "qq", TRIANGLE_STRIP, 2),
]

# How close the browser's frame must come to Mesa's, in Agreement's
# measures (at the same place, and within one pixel), per primitive. Both
# renderers are deterministic, so a case measures the same on every run; the
# figures in the comments are this suite's measurements (Mesa 22.3 llvmpipe
# against Chromium's SwiftShader), the bounds leave a margin for other
# versions of either.
#
# Points: every point of Mesa's is in the browser's frame within one pixel,
# with its colour. Not always at the very same pixel: SwiftShader snaps
# vertices to a coarser sub-pixel grid than llvmpipe, which moves a point
# lying near the edge of a pixel into its neighbour (ylvento: 94 % at the
# same pixel), and quorvane's points lie on pixel corners (whole-number
# coordinates under a projection of one unit per pixel, turned a few
# thousandths of a degree), where the two break the tie on different sides
# (3 % at the same pixel, 99.9 % within one). Measured: within one pixel
# 99.86 to 100 % kept, 0 % extra, colour 0.06 to 0.91 / 255, lit counts
# within 0.2 %.
POINTS_BOUNDS = {"near_kept": 0.99, "near_extra": 0.01, "near_colour": 4.0,
                 "lit_ratio": (0.99, 1.01)}
# ylvento's points, at no special place, also mostly at the very same pixel
# (measured 93.3 to 94.0 %).
CLOUD_POINTS_BOUNDS = dict(POINTS_BOUNDS, kept=0.9)
# Line strip: 10,000 lines crossing the screen at random, many of them
# running towards the eye and clipped at it. Measured at frames 2 to 12: at
# the same place 99.85 to 99.86 % kept, 0.14 to 0.15 % extra, colour 1.19
# to 1.27 / 255; within one pixel 100 % kept, 0 % extra. (A page that left
# the clipping of lines reaching behind the eye to the GPU lost the parts
# running towards it: 91 % kept, 91 % of Mesa's lit pixels, colour 26 / 255.)
LINE_STRIP_BOUNDS = {"kept": 0.99, "extra": 0.01, "colour": 4.0, "near_kept": 0.999,
                     "lit_ratio": (0.99, 1.01)}
# Triangle strip: the triangles cover the whole frame; measured at frames 2
# and 3: 100 % kept, 0 % extra, colour 0.01 / 255.
TRIANGLE_STRIP_BOUNDS = {"kept": 0.99, "extra": 0.01, "colour": 2.0, "lit_ratio": (0.99, 1.01)}
BOUNDS = {("quorvane", POINTS): POINTS_BOUNDS, ("ylvento", POINTS): CLOUD_POINTS_BOUNDS,
          ("ylvento", LINE_STRIP): LINE_STRIP_BOUNDS,
          ("ylvento", TRIANGLE_STRIP): TRIANGLE_STRIP_BOUNDS}

# Where a failing case leaves both pictures, for a look.
KEEP_FOLDER = os.environ.get("DEMOS_WEB_PICTURES", "")


class PictureTest(BrowserCase):
    # Both sides' pictures, by (program, frame, keys): several checks look at
    # the same frames.
    native = {}
    page = {}

    def native_frame(self, program, frame, keys):
        key = (program, frame, keys)
        if key not in self.native:
            self.native[key] = capture_frame(
                getattr(settings, program), frame, settings.capture_preload,
                dismiss_notice=(settings.dismiss_notice if program_facts.has_notice(program)
                                else None),
                keys={1: keys} if keys else None)
        return self.native[key]

    def compare(self, program, keys, primitive, frame):
        """Mesa's picture of the frame, the page's and their agreement."""
        if not os.environ.get("DISPLAY"):
            self.skipTest("no DISPLAY: the native reference needs the test display")
        picture = self.page_frame(program, frame, keys)
        reference = self.native_frame(program, frame, keys)
        agreement = Agreement(reference, picture)
        name = "%s%s frame %d" % (program, " after " + keys if keys else "", frame)
        print("%s (%s): %s" % (name, primitive, agreement))
        if KEEP_FOLDER:
            stem = os.path.join(KEEP_FOLDER, name.replace(" ", "-"))
            write_ppm(stem + "-mesa.ppm", reference)
            write_ppm(stem + "-browser.ppm", picture)
        return reference, picture, agreement

    def check_bounds(self, agreement, bounds):
        measures = {
            "kept": lambda: agreement.share_kept,
            "extra": lambda: agreement.share_extra,
            "colour": lambda: agreement.mean_difference,
            "near_kept": lambda: agreement.share_near_kept,
            "near_extra": lambda: agreement.share_near_extra,
            "near_colour": agreement.near_mean_difference,
            "lit_ratio": lambda: agreement.picture_lit / agreement.reference_lit,
        }
        for name, bound in bounds.items():
            value = measures[name]()
            if name in ("kept", "near_kept"):
                self.assertGreaterEqual(value, bound, "%s: %s" % (name, agreement))
            elif name == "lit_ratio":
                self.assertTrue(bound[0] <= value <= bound[1], "%s %.3f: %s" % (name, value, agreement))
            else:
                self.assertLessEqual(value, bound, "%s: %s" % (name, agreement))

    def test_the_pages_frames_agree_with_mesas(self):
        for program, keys, primitive, frame in CASES:
            with self.subTest(program=program, keys=keys):
                _, _, agreement = self.compare(program, keys, primitive, frame)
                self.assertGreater(agreement.reference_lit, 1000, "Mesa drew next to nothing")
                self.check_bounds(agreement, BOUNDS[program, primitive])

    def test_keys_change_the_picture_as_they_do_natively(self):
        # q turns the points into a line strip across the whole cloud, which
        # lights many times as many pixels, on both sides.
        _, strip, _ = self.compare("ylvento", "q", LINE_STRIP, 5)
        _, points, _ = self.compare("ylvento", "", POINTS, 5)
        self.assertGreater(strip.lit_count(), 10 * points.lit_count())
        # w and s turn the camera a little, which moves the points: the page's
        # picture after the key agrees with Mesa's after it far better than
        # with Mesa's without it.
        _, points, _ = self.compare("ylvento", "", POINTS, 30)
        for keys in ("w", "s"):
            with self.subTest(keys=keys):
                reference, nudged, same_keys = self.compare("ylvento", keys, POINTS, 30)
                without_key = Agreement(reference, points)
                print("ylvento without %s against Mesa with it: %s" % (keys, without_key))
                self.assertNotEqual(nudged.rgb, points.rgb, "%s left the picture as it was" % keys)
                self.assertLess(without_key.share_kept, same_keys.share_kept - 0.2, without_key)

    def test_a_from_points_shows_two_empty_frames_then_points_again(self):
        # a takes the mode from points to -1, which the next frame turns
        # into 3 and the one after into points, drawing nothing in either.
        # The page takes the key before its first frame, the native program
        # after its first.
        if not os.environ.get("DISPLAY"):
            self.skipTest("no DISPLAY: the native reference needs the test display")
        pictures = {frame: self.page_frame("ylvento", frame, "a") for frame in (2, 3)}
        self.assertEqual(pictures[2].lit_count(), 0, "a frame was drawn after a")
        self.assertEqual(pictures[3].rgb, self.page_frame("ylvento", 3).rgb,
                         "frame 3 after a is not the points of frame 3 without it")
        native = {frame: self.native_frame("ylvento", frame, "a") for frame in (1, 2, 3, 4)}
        self.assertGreater(native[1].lit_count(), 1000)
        self.assertEqual(native[2].lit_count(), 0)
        self.assertEqual(native[3].lit_count(), 0)
        self.check_bounds(Agreement(native[4], self.page_frame("ylvento", 4)),
                          CLOUD_POINTS_BOUNDS)

    def page_frame(self, program, frame, keys=""):
        """The page's picture of the frame, with the keys taken before its
        first frame."""
        key = (program, frame, keys)
        if key not in self.page:
            tab = self.open_page(program, frame, keys)
            self.start_drawing(tab, program)
            self.page[key] = self.held_picture(tab, frame)
            tab.close()
        return self.page[key]


if __name__ == "__main__":
    browser_case.main()
