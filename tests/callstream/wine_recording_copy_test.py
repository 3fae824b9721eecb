#!/usr/bin/env python3
"""The recording copy of a Windows build's programs (targets/wine.py), made
without Wine: the copy is the program with only its imports of opengl32.dll
and glu32.dll renamed to the recorder, and a copy that could not record
every call is refused.

  wine_recording_copy_test.py <windows build> 64|32
"""

import os
import struct
import sys
import tempfile
import unittest

# No compiled copies of the modules left in the source tree.
sys.dont_write_bytecode = True

from record_text import RecordError  # noqa: E402
from targets import wine  # noqa: E402

WINDOWS_DIR = None
BITS = None
PROGRAMS = ("ylvento", "quorvane")
# The DLLs every Windows has (as scripts/check-windows-program.sh names them
# for the programs): the recorder must load wherever the program does.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "winmm.dll", "opengl32.dll",
               "glu32.dll", "msvcrt.dll"}


def machine():
    return wine.MACHINES["wine%d" % BITS]


def recorder_path():
    return os.path.join(WINDOWS_DIR, *wine.RECORDER_PATH)


def program_path(program):
    return os.path.join(WINDOWS_DIR, program + ".exe")


def changed_recorder(folder, change):
    """A copy of the recorder with change(image) applied to its bytes."""
    image = wine.PortableExecutable(recorder_path())
    change(image)
    path = os.path.join(folder, "changed", wine.RECORDER)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(image.data)
    return path


def without_export(name):
    """Renames the recorder's export `name` (same length, last letter
    changed), as if the recorder did not offer it."""
    def change(image):
        directory = image.offset(image.exports_rva)
        count, _, names = struct.unpack_from("<III", image.data, directory + 24)
        for index in range(count):
            rva = struct.unpack_from("<I", image.data, image.offset(names) + 4 * index)[0]
            if image.string_at(rva) == name:
                image.data[image.offset(rva) + len(name) - 1] = ord("!")
                return
        raise AssertionError("the recorder exports no %s" % name)
    return change


class RecordingCopy(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="demos-recording-copy-")
        self.addCleanup(self.folder.cleanup)

    def copy(self, program, recorder=None):
        return wine.recording_copy(program_path(program), recorder or recorder_path(),
                                   machine(), self.folder.name)

    def test_only_the_recorded_libraries_names_change(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                copy = self.copy(program)
                original = wine.PortableExecutable(program_path(program))
                made = wine.PortableExecutable(copy)
                expected = [(offset, wine.RECORDER if library.lower() in
                             wine.RECORDED_LIBRARIES else library, names)
                            for offset, library, names in original.imports()]
                self.assertEqual(made.imports(), expected)
                renamed = [(offset, len(library)) for offset, library, _ in original.imports()
                           if library.lower() in wine.RECORDED_LIBRARIES]
                self.assertEqual(len(renamed), 2)
                for offset, length in renamed:
                    made.data[offset:offset + length] = original.data[offset:offset + length]
                self.assertEqual(made.data, original.data,
                                 "the copy differs outside the renamed imports")
                with open(os.path.join(self.folder.name, wine.RECORDER), "rb") as beside, \
                        open(recorder_path(), "rb") as built:
                    self.assertEqual(beside.read(), built.read())

    def test_every_recorded_import_is_offered_by_the_recorder(self):
        offered = wine.PortableExecutable(recorder_path()).exports()
        for program in PROGRAMS:
            for _, library, names in wine.PortableExecutable(program_path(program)).imports():
                if library.lower() in wine.RECORDED_LIBRARIES:
                    self.assertLessEqual(set(names), offered, "%s from %s" % (program, library))

    def test_the_recorder_needs_only_system_dlls(self):
        imported = {library.lower() for _, library, _ in
                    wine.PortableExecutable(recorder_path()).imports()}
        self.assertLessEqual(imported, SYSTEM_DLLS)

    def test_a_recorder_missing_an_entry_point_is_refused(self):
        for name in ("glColor3d", "gluLookAt", "wglMakeCurrent"):
            with self.subTest(name=name):
                recorder = changed_recorder(self.folder.name, without_export(name))
                with self.assertRaisesRegex(RecordError, "imports %s from" % name):
                    self.copy("quorvane", recorder)

    def test_a_recorder_for_the_other_machine_is_refused(self):
        def other_machine(image):
            header = struct.unpack_from("<I", image.data, 0x3C)[0]
            other = wine.MACHINES["wine32" if BITS == 64 else "wine64"]
            struct.pack_into("<H", image.data, header + 4, other)
        recorder = changed_recorder(self.folder.name, other_machine)
        with self.assertRaisesRegex(RecordError, "is built for machine"):
            self.copy("ylvento", recorder)

    def test_a_program_without_opengl_is_refused(self):
        probe = os.path.join(WINDOWS_DIR, "tests", "support", "wine", "probe", "wine_probe.exe")
        with self.assertRaisesRegex(RecordError, "imports none of opengl32.dll, glu32.dll"):
            wine.recording_copy(probe, recorder_path(), machine(), self.folder.name)


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[2] not in ("64", "32"):
        sys.exit("usage: recording_copy_test.py <windows build> 64|32")
    WINDOWS_DIR = sys.argv[1]
    BITS = int(sys.argv[2])
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
