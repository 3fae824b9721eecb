#!/usr/bin/env python3
"""Packs the Windows programs into one zip for handing on.

    make_zip.py <version> <32-bit build> <64-bit build> <out.zip>

The archive holds one folder, quorvane-ylvento-<version>-windows/, with the
32-bit programs at its top, the 64-bit ones in 64-bit/, README.txt and
LICENSE.txt (both with Windows line endings). The programs are stripped
copies of the builds' executables; the builds themselves are left as they
are. Entries are written in a fixed order, all dated the release's date
(DEMOS_RELEASE_DATE, set once in the top-level CMakeLists.txt and read off
the 32-bit build's CMakeCache.txt), so the same programs always give the
same archive.
"""
import os
import subprocess
import sys
import tempfile
import zipfile

PROGRAMS = ("quorvane.exe", "ylvento.exe")
STRIP = {"32": "i686-w64-mingw32-strip", "64": "x86_64-w64-mingw32-strip"}
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def release_date(build):
    """The release's date as a zip entry's time: midnight of that day."""
    cache = os.path.join(build, "CMakeCache.txt")
    with open(cache, encoding="utf-8") as f:
        for line in f:
            if line.startswith("DEMOS_RELEASE_DATE:INTERNAL="):
                year, month, day = line.split("=", 1)[1].strip().split("-")
                return (int(year), int(month), int(day), 0, 0, 0)
    raise SystemExit("make_zip: %s names no DEMOS_RELEASE_DATE" % cache)


def windows_text(path, version):
    with open(path, encoding="utf-8") as f:
        text = f.read().replace("@PROJECT_VERSION@", version)
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def stripped(exe, bits, scratch):
    out = os.path.join(scratch, bits + "-" + os.path.basename(exe))
    subprocess.run([STRIP[bits], "-o", out, exe], check=True)
    with open(out, "rb") as f:
        return f.read()


def add(archive, name, data, date, executable=False):
    entry = zipfile.ZipInfo(name, date)
    entry.compress_type = zipfile.ZIP_DEFLATED
    entry.external_attr = (0o755 if executable else 0o644) << 16
    archive.writestr(entry, data)


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    version, build32, build64, out = argv[1:]
    top = "quorvane-ylvento-%s-windows/" % version
    date = release_date(build32)
    with tempfile.TemporaryDirectory() as scratch, \
            zipfile.ZipFile(out + ".part", "w") as archive:
        for program in PROGRAMS:
            add(archive, top + program,
                stripped(os.path.join(build32, program), "32", scratch), date, True)
        for program in PROGRAMS:
            add(archive, top + "64-bit/" + program,
                stripped(os.path.join(build64, program), "64", scratch), date, True)
        add(archive, top + "README.txt",
            windows_text(os.path.join(HERE, "README.txt"), version), date)
        add(archive, top + "LICENSE.txt",
            windows_text(os.path.join(ROOT, "LICENSE"), version), date)
    os.replace(out + ".part", out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
