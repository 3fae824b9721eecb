"""The browser tests' own measuring tools on pictures made for the
purpose, where the right answer is known: the agreement of two
pictures, at the same place and within one pixel, with their colours; how
much of a picture is another moved sideways; the PPM files of the native
side."""

import os
import random
import tempfile
import unittest

from demos_testing.pixels import Agreement, Image, read_ppm, write_ppm
from picture_shift import shifted_matches

WIDTH, HEIGHT = 40, 30


def picture(points):
    """A black picture with the given pixels {(x, y): (r, g, b)}."""
    rgb = bytearray(WIDTH * HEIGHT * 3)
    for (x, y), colour in points.items():
        rgb[3 * (y * WIDTH + x):3 * (y * WIDTH + x) + 3] = bytes(colour)
    return Image(WIDTH, HEIGHT, bytes(rgb))


class AgreementTest(unittest.TestCase):
    def setUp(self):
        generator = random.Random(7)
        # Scattered points, edges and corners among them, none within two
        # pixels of another so that a shift cannot land on a neighbour's.
        places = [(0, 0), (WIDTH - 1, 0), (0, HEIGHT - 1), (WIDTH - 1, HEIGHT - 1), (20, 0)]
        while len(places) < 30:
            x, y = generator.randrange(WIDTH), generator.randrange(HEIGHT)
            if all(max(abs(x - a), abs(y - b)) > 4 for a, b in places):
                places.append((x, y))
        self.points = {place: (200, 100 + i, 50) for i, place in enumerate(places)}

    def shifted(self, dx, dy):
        return picture({(x + dx, y + dy): colour for (x, y), colour in self.points.items()
                        if 0 <= x + dx < WIDTH and 0 <= y + dy < HEIGHT})

    def test_shifts_of_every_direction(self):
        reference = picture(self.points)
        # (dx, dy), whether the shifted picture is within one pixel.
        cases = [((0, 0), True), ((1, 0), True), ((-1, 0), True), ((0, 1), True),
                 ((0, -1), True), ((1, 1), True), ((-1, 1), True), ((1, -1), True),
                 ((-1, -1), True), ((2, 0), False), ((0, -2), False), ((2, 2), False)]
        for (dx, dy), near in cases:
            with self.subTest(dx=dx, dy=dy):
                shifted = self.shifted(dx, dy)
                agreement = Agreement(reference, shifted)
                kept_there = sum(1 for (x, y) in self.points
                                 if 0 <= x + dx < WIDTH and 0 <= y + dy < HEIGHT)
                self.assertEqual(agreement.reference_lit, len(self.points))
                self.assertEqual(agreement.picture_lit, kept_there)
                self.assertEqual(agreement.share_kept, 1.0 if (dx, dy) == (0, 0) else 0.0)
                if near:
                    self.assertEqual(agreement.near_kept, kept_there)
                    self.assertEqual(agreement.near_extra, 0)
                    # Moved points keep their colours.
                    missing = len(self.points) - kept_there
                    self.assertAlmostEqual(agreement.near_mean_difference(),
                                           255 * missing / len(self.points))
                else:
                    self.assertEqual(agreement.near_kept, 0)
                    self.assertEqual(agreement.near_extra, kept_there)

    def test_points_moved_sideways_are_counted_by_the_way_they_moved(self):
        reference = picture(self.points)
        for dx in (1, -1, 2):
            with self.subTest(dx=dx):
                moved = self.shifted(dx, 0)
                kept_there = sum(1 for (x, y) in self.points if 0 <= x + dx < WIDTH)
                self.assertEqual(shifted_matches(moved, reference, dx), kept_there)
                self.assertEqual(shifted_matches(moved, reference, -dx), 0)
                self.assertEqual(shifted_matches(moved, reference, 0), 0)
        # Half the points moved one pixel right, the others where they were.
        places = sorted(self.points)
        half = {(x + 1 if n % 2 else x, y): self.points[x, y]
                for n, (x, y) in enumerate(places) if x + 1 < WIDTH}
        moved = picture(half)
        right = sum(1 for n, (x, _) in enumerate(places) if n % 2 and x + 1 < WIDTH)
        self.assertEqual(shifted_matches(moved, reference, 1), right)
        self.assertEqual(shifted_matches(moved, reference, 0), len(half) - right)
        self.assertEqual(shifted_matches(moved, reference, -1), 0)
        # A moved point of another colour is not the point moved.
        recoloured = picture({(x + 1, y): (r, g, b + 1) for (x, y), (r, g, b)
                              in self.points.items() if x + 1 < WIDTH})
        self.assertEqual(shifted_matches(recoloured, reference, 1), 0)

    def test_colour_differences(self):
        reference = picture(self.points)
        brighter = picture({place: (r, g + 30, b) for place, (r, g, b) in self.points.items()})
        agreement = Agreement(reference, brighter)
        self.assertEqual(agreement.share_kept, 1.0)
        self.assertAlmostEqual(agreement.mean_difference, 10.0)
        self.assertAlmostEqual(agreement.near_mean_difference(), 10.0)

    def test_lit_means_above_the_dark_level(self):
        dim = picture({(1, 1): (8, 8, 8), (5, 5): (0, 9, 0), (9, 9): (0, 0, 255)})
        self.assertEqual(dim.lit_count(), 2)

    def test_ppm_files_keep_the_picture(self):
        original = picture(self.points)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "picture.ppm")
            write_ppm(path, original)
            copy = read_ppm(path)
        self.assertEqual((copy.width, copy.height, copy.rgb),
                         (original.width, original.height, original.rgb))


if __name__ == "__main__":
    unittest.main(verbosity=2)
