#!/usr/bin/env python3
"""Builds the Windows installer of the 32-bit programs with wixl.

    make_msi.py <version> <32-bit build> <out.msi>

The installer (installer.wxs) holds the stripped programs, README.txt and
LICENSE.txt (Windows line endings, as in the zip), and installs them for
the user alone with a Start-menu shortcut for each program.

The same programs always give the same installer. wixl itself writes a
random package code and the time it ran into the summary information, and
each file's modification time into the cabinet; so:
  - the product code is derived from the version (a new one for each
    version, which a major upgrade needs), the package code from the
    version and everything the installer holds;
  - the files are dated SOURCE_DATE_EPOCH (the release's time, which
    scripts/release.sh always sets) before wixl packs them;
  - after wixl, msibuild sets the package code, and the two times of the
    summary information (created, last saved) are rewritten in place with
    SOURCE_DATE_EPOCH, since no msitools program sets them. msiinfo reads
    both back, and the build fails unless they are what was asked for.
"""
import datetime
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing written into the source tree
import make_zip  # noqa: E402  (the stripped programs and the Windows texts)

PROGRAMS = ("quorvane", "ylvento")
PRODUCT_NAME = "quorvane and ylvento"
# The upgrade code of installer.wxs, also the namespace the product and
# package codes are derived in.
UPGRADE_CODE = uuid.UUID("89ced32f-8de2-430b-82f5-b1f745682995")
VT_FILETIME = 64
FILETIME_EPOCH_OFFSET = 11644473600  # seconds from 1601 to 1970


def cache_value(build, name):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            key, _, value = line.partition("=")
            if key.split(":")[0] == name:
                return value.strip()
    raise SystemExit("make_msi: %s/CMakeCache.txt names no %s" % (build, name))


def description(program):
    """What the program is, as its desktop entry's GenericName says."""
    path = os.path.join(os.path.dirname(HERE), "desktop", program + ".desktop")
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("GenericName="):
                return line.strip().split("=", 1)[1]
    raise SystemExit("make_msi: %s has no GenericName" % path)


def stage(build, version, folder, scratch, epoch):
    """The installer's files in folder, all dated epoch."""
    for program in PROGRAMS:
        data = make_zip.stripped(os.path.join(build, program + ".exe"), "32", scratch)
        with open(os.path.join(folder, program + ".exe"), "wb") as f:
            f.write(data)
    texts = {"README.txt": os.path.join(HERE, "README.txt"),
             "LICENSE.txt": os.path.join(make_zip.ROOT, "LICENSE")}
    for name, source in texts.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(make_zip.windows_text(source, version))
    shutil.copyfile(os.path.join(build, "resources", "quorvane.ico"),
                    os.path.join(folder, "quorvane.ico"))
    names = [program + ".exe" for program in PROGRAMS]
    names += ["README.txt", "LICENSE.txt", "quorvane.ico"]
    for name in names:
        os.utime(os.path.join(folder, name), (epoch, epoch))
    return names


def content_digest(folder, names, version):
    digest = hashlib.sha256(version.encode())
    with open(os.path.join(HERE, "installer.wxs"), "rb") as f:
        digest.update(f.read())
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    return digest.hexdigest()


def braced(code):
    return "{%s}" % str(code).upper()


def set_times(path, epoch, made_after):
    """Rewrites the summary information's two times (VT_FILETIME values
    that wixl set to the time it ran, at or after made_after) with epoch."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    earliest = (int(made_after) - 60 + FILETIME_EPOCH_OFFSET) * 10**7
    latest = (int(datetime.datetime.now().timestamp()) + 60 + FILETIME_EPOCH_OFFSET) * 10**7
    wanted = (epoch + FILETIME_EPOCH_OFFSET) * 10**7
    marker = struct.pack("<I", VT_FILETIME)
    found = []
    at = data.find(marker)
    while at != -1:
        if at + 12 <= len(data):
            value = struct.unpack_from("<Q", data, at + 4)[0]
            if earliest <= value <= latest:
                found.append(at + 4)
        at = data.find(marker, at + 1)
    if len(found) != 2:
        raise SystemExit("make_msi: %d times of the build in %s, not the two of its summary"
                         % (len(found), path))
    for at in found:
        struct.pack_into("<Q", data, at, wanted)
    with open(path, "wb") as f:
        f.write(data)


def check_summary(path, package_code, epoch):
    summary = subprocess.run(["msiinfo", "suminfo", path], check=True, capture_output=True,
                             text=True, env=dict(os.environ, TZ="UTC", LC_ALL="C")).stdout
    fields = dict(line.split(": ", 1) for line in summary.splitlines() if ": " in line)
    when = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc).strftime("%a %b %e %H:%M:%S %Y")
    wanted = {"Revision number (UUID)": braced(package_code), "Created": when,
              "Last saved": when}
    for key, value in wanted.items():
        if " ".join(fields.get(key, "").split()) != " ".join(value.split()):
            raise SystemExit("make_msi: %s of %s is %r, not %r" % (key, path, fields.get(key), value))


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    version, build32, out = argv[1:]
    epoch = os.environ.get("SOURCE_DATE_EPOCH", "")
    if not epoch.isdigit():
        raise SystemExit("make_msi: SOURCE_DATE_EPOCH must give the release's time in seconds")
    epoch = int(epoch)
    product_code = uuid.uuid5(UPGRADE_CODE, "product " + version)
    part = os.path.abspath(out + ".part")
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as scratch:
        names = stage(build32, version, folder, scratch, epoch)
        package_code = uuid.uuid5(UPGRADE_CODE, "package " + content_digest(folder, names, version))
        defines = {
            "ProductCode": str(product_code).upper(),
            "ProductName": PRODUCT_NAME,
            "PackageName": cache_value(build32, "DEMOS_PACKAGE_NAME"),
            "Version": version,
            "Manufacturer": cache_value(build32, "DEMOS_AUTHORS"),
            "HomePage": cache_value(build32, "DEMOS_HOME_PAGE"),
            # wixl finds files only by paths relative to where it runs.
            "SourceDir": ".",
            "QuorvaneDescription": description("quorvane"),
            "YlventoDescription": description("ylvento"),
        }
        command = ["wixl", "--arch", "x86", "-o", part]
        for key, value in defines.items():
            command += ["-D", "%s=%s" % (key, value)]
        started = datetime.datetime.now().timestamp()
        subprocess.run(command + [os.path.join(HERE, "installer.wxs")], check=True, cwd=folder)
        subprocess.run(["msibuild", part, "-s", "%s %s" % (PRODUCT_NAME, version),
                        defines["Manufacturer"], "Intel;1033", braced(package_code)], check=True)
        set_times(part, epoch, started)
        check_summary(part, package_code, epoch)
    os.replace(part, out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
