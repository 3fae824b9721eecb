#!/usr/bin/env python3
"""The comparing script's reading of records and its naming of the first
difference, on small made-up records."""

import os
import sys
import tempfile
import unittest

# No compiled copies of the modules left in the source tree.
sys.dont_write_bytecode = True

from record_text import (RecordError, describe_difference, first_different_call,  # noqa: E402
                         first_different_frame, read_record)

REFERENCE = """frame 1 2 1111111111111111
call 2 0 glBegin e:00000000
call 2 1 glColor3d d:3fcf3831f3831f39 d:3ff0000000000000 d:3ff0000000000000
frame 2 2 2222222222222222
end 2
"""


class RecordTextTest(unittest.TestCase):
    def write(self, text):
        handle, path = tempfile.mkstemp(prefix="record-text-")
        with os.fdopen(handle, "w") as record:
            record.write(text)
        self.addCleanup(os.remove, path)
        return path

    def test_a_record_reads_back_its_frames_shown_calls_and_end(self):
        frames, shown, ended = read_record(self.write(REFERENCE))
        self.assertEqual(frames, [(2, "1111111111111111"), (2, "2222222222222222")])
        self.assertEqual(sorted(shown), [0, 1])
        self.assertTrue(ended)
        _, _, ended = read_record(self.write(REFERENCE.replace("end 2\n", "")))
        self.assertFalse(ended)

    def test_broken_records_are_refused(self):
        for text in ("frame 2 1 aa\n", "frame 1 1 aa\nframe 1 1 aa\n", "franme 1 1 aa\n",
                     "frame 1 1\n"):
            with self.assertRaises(RecordError, msg=text):
                read_record(self.write(text))

    def test_the_first_frame_whose_digest_or_count_differs_is_found(self):
        reference = [(2, "a"), (2, "b"), (2, "c")]
        self.assertIsNone(first_different_frame(reference, reference, 3))
        self.assertEqual(first_different_frame([(2, "a"), (2, "x"), (2, "y")], reference, 3), 2)
        self.assertEqual(first_different_frame([(2, "a"), (3, "b"), (2, "c")], reference, 3), 2)
        # Frames past the ones compared do not count.
        self.assertIsNone(first_different_frame([(2, "a"), (2, "x")], reference, 1))

    def test_a_one_bit_difference_is_named_with_both_values(self):
        ours = "glColor3d d:3fcf3831f3831f38 d:3ff0000000000000 d:3ff0000000000000"
        theirs = "glColor3d d:3fcf3831f3831f39 d:3ff0000000000000 d:3ff0000000000000"
        self.assertEqual(
            describe_difference(ours, theirs),
            "glColor3d, argument 1: 0.24390243902439024 (d:3fcf3831f3831f38) where the "
            "reference passes 0.24390243902439027 (d:3fcf3831f3831f39)")

    def test_other_differences_are_named(self):
        cases = [
            ("glLightfv e:00004000 e:00001203 f:00000000", "glLightfv e:00004000 e:00001203 "
             "f:3f800000", "glLightfv, argument 3: 0.0 (f:00000000) where the reference "
             "passes 1.0 (f:3f800000)"),
            ("glEnable e:00000b50", "glEnable e:00000b57",
             "glEnable, argument 1: 0xB50 (e:00000b50) where the reference passes 0xB57 "
             "(e:00000b57)"),
            ("glEnd", "glBegin e:00000000", "glEnd where the reference calls glBegin"),
            ("glColor3d d:0000000000000000", "glColor3d d:0000000000000000 d:0000000000000000",
             "glColor3d with 1 arguments where the reference passes 2"),
        ]
        for ours, theirs, description in cases:
            self.assertEqual(describe_difference(ours, theirs), description)

    def test_the_first_differing_call_of_a_frame_is_found(self):
        theirs = {0: "glBegin e:00000000", 1: "glEnd"}
        self.assertIsNone(first_different_call(dict(theirs), theirs))
        self.assertEqual(first_different_call({0: "glBegin e:00000000"}, theirs),
                         (1, "no call where the reference calls glEnd"))
        self.assertEqual(first_different_call({0: "glBegin e:00000000", 1: "glEnd", 2: "glEnd"},
                                              theirs),
                         (2, "glEnd where the reference's frame has ended"))


if __name__ == "__main__":
    unittest.main()
