"""Records a Windows program's calls under Wine, 64-bit (wine64) or 32-bit
(wine32), with the recorder its Windows build holds (glrec.dll, from
tests/callstream/windows/).

The program is copied into the recording's folder with one change: the
names opengl32.dll and glu32.dll in its import table become glrec.dll, so
that the program's own calls, and only those, reach the recorder, which
records each and passes it on to the system's library. Everything else in
the copy is the program as built.
"""

import os
import re
import shutil
import struct

from demos_testing import program_facts
from record_text import RecordError
from targets.native import run_program

RECORDER = "glrec.dll"
RECORDER_PATH = ("tests", "callstream", "windows", RECORDER)
# The Wine tests' probe, which starts the program as Windows programs start
# one another and writes the exit code Windows gives it to a file
# (tests/support/wine/probe/).
PROBE_PATH = ("tests", "support", "wine", "probe", "wine_probe.exe")
# The launcher every Wine test starts a Windows program by: it readies
# Wine's environment and gives the probe its command line.
LAUNCHER = os.path.normpath(os.path.join(
    os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "support", "wine",
    "run_under_wine.sh"))
# Where, in the recording's folder, the probe writes the program's exit code.
EXIT_CODE_FILE = "exit-code"
# The libraries the recorder stands in for; its name fits in place of each.
RECORDED_LIBRARIES = ("opengl32.dll", "glu32.dll")
MACHINES = {"wine64": 0x8664, "wine32": 0x014C}


def add_options(parser):
    parser.add_argument("--windows64-dir", help="64-bit Windows build (with DEMOS_TESTS=ON)")
    parser.add_argument("--windows32-dir", help="32-bit Windows build (with DEMOS_TESTS=ON)")
    parser.add_argument("--wine64-loader", default="/usr/lib/wine/wine64",
                        help="Wine's 64-bit loader")
    parser.add_argument("--wine32-loader", default="/usr/lib/wine/wine",
                        help="Wine's 32-bit loader")
    parser.add_argument("--wine-env", action="append", default=[], metavar="NAME=VALUE",
                        help="set for the Wine process (WINEPREFIX, WINEDEBUG...); repeatable")
    parser.add_argument("--wine-locale", action="append", default=[], metavar="NAME=VALUE",
                        help="the Russian locale the prefix holds (LOCPATH, LC_ALL); repeatable")
    parser.add_argument("--one-pixel", action="store_true",
                        help="OpenGL draws into one pixel (where the processor is emulated)")


class PortableExecutable:
    """What the copy reads of a PE file: its sections, imports and exports."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as image:
            self.data = bytearray(image.read())
        try:
            if self.data[:2] != b"MZ":
                raise ValueError("no MZ header")
            header = struct.unpack_from("<I", self.data, 0x3C)[0]
            if self.data[header:header + 4] != b"PE\0\0":
                raise ValueError("no PE signature")
            self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from(
                "<HHIIIHH", self.data, header + 4)
            optional = header + 24
            magic = struct.unpack_from("<H", self.data, optional)[0]
            if magic not in (0x10B, 0x20B):
                raise ValueError("optional header of kind %#x" % magic)
            self.thunk_size = 4 if magic == 0x10B else 8
            directories = optional + (96 if magic == 0x10B else 112)
            self.exports_rva = struct.unpack_from("<I", self.data, directories)[0]
            self.imports_rva = struct.unpack_from("<I", self.data, directories + 8)[0]
            self.sections = []
            for index in range(sections):
                entry = optional + optional_size + 40 * index
                size, address, raw_size, raw_offset = struct.unpack_from(
                    "<IIII", self.data, entry + 8)
                self.sections.append((address, max(size, raw_size), raw_offset))
        except (struct.error, ValueError) as failure:
            raise RecordError("%s is not a Windows program or DLL: %s" % (path, failure))

    def offset(self, rva):
        for address, size, raw_offset in self.sections:
            if address <= rva < address + size:
                return raw_offset + rva - address
        raise RecordError("%s: address %#x lies in no section" % (self.path, rva))

    def string_at(self, rva):
        start = self.offset(rva)
        return bytes(self.data[start:self.data.index(b"\0", start)]).decode("ascii")

    def imports(self):
        """(name's file offset, library, [entry point names]) per imported
        library, in the import table's order."""
        found = []
        if not self.imports_rva:
            return found
        descriptor = self.offset(self.imports_rva)
        while True:
            lookup, _, _, name, bound = struct.unpack_from("<IIIII", self.data, descriptor)
            if name == 0:
                return found
            names = []
            thunk = self.offset(lookup or bound)
            by_ordinal = 1 << (8 * self.thunk_size - 1)
            while True:
                value = int.from_bytes(self.data[thunk:thunk + self.thunk_size], "little")
                if value == 0:
                    break
                # An import by ordinal has no name (hint and name otherwise).
                names.append("#%d" % (value & 0xFFFF) if value & by_ordinal
                             else self.string_at(value + 2))
                thunk += self.thunk_size
            found.append((self.offset(name), self.string_at(name), names))
            descriptor += 20

    def exports(self):
        if not self.exports_rva:
            return set()
        directory = self.offset(self.exports_rva)
        count, _, names = struct.unpack_from("<III", self.data, directory + 24)
        table = self.offset(names)
        return {self.string_at(struct.unpack_from("<I", self.data, table + 4 * index)[0])
                for index in range(count)}


def recording_copy(program_path, recorder_path, machine, folder):
    """Copies the program and the recorder into the folder, the copy's
    imports of the recorded libraries renamed to the recorder; the copy's
    path. Fails when a program's entry point would reach no recorded code."""
    program = PortableExecutable(program_path)
    recorder = PortableExecutable(recorder_path)
    for image in (program, recorder):
        if image.machine != machine:
            raise RecordError("%s is built for machine %#x, not %#x" % (
                image.path, image.machine, machine))
    offered = recorder.exports()
    renamed = []
    for offset, library, names in program.imports():
        if library.lower() not in RECORDED_LIBRARIES:
            continue
        missing = [name for name in names if name not in offered]
        if missing:
            raise RecordError("%s imports %s from %s, which %s does not offer" % (
                program_path, ", ".join(missing), library, recorder_path))
        # Same length or shorter: the rest of the old name becomes zeros.
        program.data[offset:offset + len(library)] = \
            RECORDER.encode("ascii").ljust(len(library), b"\0")
        renamed.append(library.lower())
    if sorted(renamed) != sorted(RECORDED_LIBRARIES):
        raise RecordError("%s imports %s of %s" % (
            program_path, "only " + ", ".join(renamed) if renamed else "none",
            ", ".join(RECORDED_LIBRARIES)))
    copy = os.path.join(folder, os.path.basename(program_path))
    with open(copy, "wb") as image:
        image.write(program.data)
    shutil.copyfile(recorder_path, os.path.join(folder, RECORDER))
    return copy


def settings_of(arguments, option):
    """The NAME=VALUE settings of a repeated option, as a dict."""
    settings = {}
    for setting in arguments:
        name, equals, value = setting.partition("=")
        if not equals:
            raise RecordError("%s %s is not NAME=VALUE" % (option, setting))
        settings[name] = value
    return settings


def wine_environment(settings, folder, options):
    # The launcher keeps a sanitized test run's preload from Wine.
    environment = dict(os.environ)
    environment["WINEDEBUG"] = "-all"
    environment.update(settings_of(options.wine_env, "--wine-env"))
    environment.update(settings)
    # The program sees Windows paths: the record's is given relative to its
    # working directory, which Wine maps whatever drive holds it.
    environment["DEMOS_CALLS_OUT"] = os.path.relpath(
        settings["DEMOS_CALLS_OUT"], folder).replace("/", "\\")
    # The prefix's compiled Russian locale (tests/support/wine/wine_tests.cmake)
    # makes the ANSI code page Windows-1251, so the notice reads as it does
    # for a user; the recording itself does not depend on it.
    environment.update(settings_of(options.wine_locale, "--wine-locale"))
    return environment


def probed_command(loader, probe, program, exit_code_file):
    """The command that has the probe start the Windows program under Wine
    and write the exit code Windows gives it to the file, which
    read_exit_code reads once the command has ended."""
    return [LAUNCHER, "--probe=" + os.path.abspath(probe),
            "--exit-code-file=" + os.path.abspath(exit_code_file), loader,
            os.path.abspath(program)]


def read_exit_code(path, loader_status, output):
    """The program's exit code as the probe wrote it: a decimal number and
    nothing else. The loader's own status is none to rely on: the
    wineserver kills a process whose Linux side is slow to go after it has
    ended for Windows, and the loader then ends by SIGKILL. Nor is the
    program's output, which may say anything."""
    try:
        with open(path, encoding="ascii", errors="replace") as file:
            text = file.read()
    except FileNotFoundError:
        raise RecordError("the probe reported no exit code (it wrote no %s; its loader ended "
                          "with %d):\n%s" % (path, loader_status, output))
    if not re.fullmatch(r"[0-9]{1,10}", text):
        raise RecordError("the probe reported no exit code (%s holds %r; its loader ended "
                          "with %d):\n%s" % (path, text, loader_status, output))
    return int(text)


def exit_code_reader(path):
    """run_program's judge of a command from probed_command."""
    return lambda loader_status, output: read_exit_code(path, loader_status, output)


def recorder_for(target, bits):
    def record(program, settings, folder, options, timeout):
        windows_dir = getattr(options, "windows%d_dir" % bits)
        loader = getattr(options, "wine%d_loader" % bits)
        if not windows_dir:
            raise RecordError("--windows%d-dir is needed for %s" % (bits, target))
        if not os.access(loader, os.X_OK):
            raise RecordError("no Wine loader %s for %s" % (loader, target))
        recorder_path = os.path.join(windows_dir, *RECORDER_PATH)
        probe_path = os.path.join(windows_dir, *PROBE_PATH)
        for path in (recorder_path, probe_path):
            if not os.path.exists(path):
                raise RecordError("%s holds no %s (a build made with DEMOS_TESTS=ON "
                                  "holds it)" % (windows_dir, os.path.relpath(path, windows_dir)))
        copy = recording_copy(os.path.join(windows_dir, program + ".exe"), recorder_path,
                              MACHINES[target], folder)
        environment = wine_environment(settings, folder, options)
        if options.one_pixel:
            environment["DEMOS_CALLS_ONE_PIXEL"] = "1"
        exit_code_file = os.path.join(folder, EXIT_CODE_FILE)
        run_program(probed_command(loader, probe_path, copy, exit_code_file), environment,
                    folder, options.dismiss_notice if program_facts.has_notice(program) else None,
                    timeout, exit_code_reader(exit_code_file))
    return record


TARGETS = {"wine64": recorder_for("wine64", 64), "wine32": recorder_for("wine32", 32)}
