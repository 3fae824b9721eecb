#!/usr/bin/env python3
"""Checks the Windows zip as a user unpacks it.

    check_zip.py <zip> <version> <check-windows-program.sh>

It must hold exactly the expected files in one folder; README.txt and
LICENSE.txt with Windows line endings only; README.txt must name the keys
and where the soundtrack goes; each program must be a Windows GUI program of
its bitness needing only system DLLs.
"""
import os
import subprocess
import sys
import tempfile
import zipfile

from demos_testing import program_facts

# Where the soundtrack goes, as a Windows user's README names it.
SOUNDTRACK_WINDOWS_PATH = program_facts.SOUNDTRACK_FILE.replace("/", "\\")


def expected_names(version):
    top = "quorvane-ylvento-%s-windows/" % version
    return sorted(top + name for name in (
        "quorvane.exe", "ylvento.exe", "64-bit/quorvane.exe", "64-bit/ylvento.exe",
        "README.txt", "LICENSE.txt"))


def problems_of_text(name, data):
    problems = []
    if b"\n" in data.replace(b"\r\n", b""):
        problems.append("%s has a line feed without a carriage return" % name)
    if b"\r" in data.replace(b"\r\n", b""):
        problems.append("%s has a carriage return without a line feed" % name)
    if not data.endswith(b"\r\n"):
        problems.append("%s does not end with a line break" % name)
    return problems


def main(argv):
    archive_path, version, checker = argv[1:4]
    problems = []
    with zipfile.ZipFile(archive_path) as archive:
        names = sorted(archive.namelist())
        if names != expected_names(version):
            problems.append("files: %s\n  expected: %s" % (names, expected_names(version)))
        top = "quorvane-ylvento-%s-windows/" % version
        texts = {}
        for name in ("README.txt", "LICENSE.txt"):
            if top + name in names:
                texts[name] = archive.read(top + name)
                problems += problems_of_text(name, texts[name])
        readme = texts.get("README.txt", b"").decode("utf-8", "replace")
        for must in ("quorvane.exe", "ylvento.exe", "Escape", "q, a", "w, s", "Enter",
                     SOUNDTRACK_WINDOWS_PATH, version):
            if must not in readme:
                problems.append("README.txt does not mention %r" % must)
        if "MIT" not in texts.get("LICENSE.txt", b"").decode("utf-8", "replace"):
            problems.append("LICENSE.txt is not the MIT licence")
        with tempfile.TemporaryDirectory() as scratch:
            for name, bits in (("quorvane.exe", "32"), ("ylvento.exe", "32"),
                               ("64-bit/quorvane.exe", "64"), ("64-bit/ylvento.exe", "64")):
                if top + name not in names:
                    continue
                path = archive.extract(top + name, scratch)
                run = subprocess.run([checker, path, bits], capture_output=True, text=True)
                if run.returncode != 0:
                    problems.append(run.stderr.strip() or "%s fails the check" % name)
    for problem in problems:
        print("check-zip: " + problem, file=sys.stderr)
    if not problems:
        print("check-zip: %s holds the %d expected files" % (os.path.basename(archive_path),
                                                            len(expected_names(version))))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
