"""The Windows installer under Wine's msiexec, as a user installs, upgrades
and removes it, in the Wine tests' prefix (WINEPREFIX and Wine's settings
come from the test's environment).

    msi_test.py install --msi=<release.msi> --loader=<wine64> --build32=<32-bit build>
                        --work=<folder>
    msi_test.py uninstall --msi=<release.msi> --loader=<wine64>

install (the fixture's set-up) first installs the same programs packed as
an earlier version (0.0.1, made here by packaging/windows/make_msi.py into
<work>), then the release's installer over it, silently: each exits with 0,
and afterwards exactly one copy is installed, of the release's version,
with the programs, README.txt and LICENSE.txt in the user's
%LOCALAPPDATA%\\Programs\\quorvane-ylvento and a Start-menu shortcut for each
program whose target is the program and whose working folder is that
folder. The earlier installer then refuses to install over the release
(1603, the install failed) and changes nothing. The installed programs are
then run by released_programs_test (FromWindowsInstaller).

uninstall (the clean-up) removes the release silently (exit code 0) and
checks that no file, folder, shortcut, uninstall entry or registry key of
the product is left.
"""
import argparse
import os
import pwd
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
PRODUCT_NAME = "quorvane and ylvento"
PACKAGE = "quorvane-ylvento"
FILES = ("quorvane.exe", "ylvento.exe", "README.txt", "LICENSE.txt")
PROGRAMS = ("quorvane", "ylvento")
EARLIER = "0.0.1"
UNINSTALL_KEYS = (
    "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
    "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
    "HKLM\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
)
# The install failed: what msiexec ends with when a launch condition (the
# downgrade's) stops it; the loader's exit status keeps its low 8 bits.
INSTALL_FAILURE = 1603

problems = []


def problem(text):
    problems.append(text)
    print("msi: " + text, file=sys.stderr)


def wine_environment():
    environment = dict(os.environ, LD_PRELOAD="")
    # Wine's menu builder would copy the Start-menu entries into the Linux
    # desktop's menus under $HOME: the test leaves those alone.
    overrides = environment.get("WINEDLLOVERRIDES", "")
    environment["WINEDLLOVERRIDES"] = (overrides + ";" if overrides else "") + "winemenubuilder.exe=d"
    return environment


def wine(loader, *args, timeout=300):
    result = subprocess.run([loader] + list(args), env=wine_environment(), capture_output=True,
                            text=True, errors="replace", timeout=timeout)
    return result.returncode, result.stdout + result.stderr


def wait_for_wine(loader):
    """Waits until the prefix's processes have gone, so that the registry is
    saved and the files are where msiexec left them."""
    server = os.path.join(os.path.dirname(os.path.realpath(loader)), "wineserver")
    if not os.path.exists(server):
        server = shutil.which("wineserver") or "wineserver"
    subprocess.run([server, "-w"], env=wine_environment(), timeout=120)


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def msiexec(loader, action, msi):
    code, output = wine(loader, "msiexec", action, windows_path(msi), "/qn")
    wait_for_wine(loader)
    return code, output


def user_folder():
    prefix = os.environ["WINEPREFIX"]
    return os.path.join(prefix, "drive_c", "users", pwd.getpwuid(os.getuid()).pw_name)


def install_folder():
    return os.path.join(user_folder(), "AppData", "Local", "Programs", PACKAGE)


def menu_folder():
    return os.path.join(user_folder(), "AppData", "Roaming", "Microsoft", "Windows",
                        "Start Menu", "Programs", PRODUCT_NAME)


def installed_entries(loader):
    """[(key, DisplayVersion)] of every uninstall entry named the product."""
    found = []
    for root in UNINSTALL_KEYS:
        code, output = wine(loader, "reg", "query", root, "/s")
        if code != 0:
            continue
        key, name, version = None, None, None
        for line in output.splitlines() + ["HKEY_END"]:
            if line.startswith("HKEY_"):
                if key and name == PRODUCT_NAME:
                    found.append((key, version))
                key, name, version = line.strip(), None, None
                continue
            fields = line.split(None, 2)
            if len(fields) == 3 and fields[0] == "DisplayName":
                name = fields[2].strip()
            elif len(fields) == 3 and fields[0] == "DisplayVersion":
                version = fields[2].strip()
    return found


def shortcut(path):
    """The target and the working folder a Shell Link (.lnk) names."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 0x4C or struct.unpack_from("<I", data, 0)[0] != 0x4C:
        raise ValueError("%s is no shell link" % path)
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & 0x1:  # the target's ID list
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & 0x2:  # the link information, with the target's local path
        size, header, info_flags, _, base = struct.unpack_from("<IIIII", data, at)
        if info_flags & 0x1:
            end = data.index(b"\0", at + base)
            target = data[at + base:end].decode("cp1252")
        at += size
    strings = {}
    unicode = flags & 0x80
    for bit, name in ((0x4, "name"), (0x8, "relative"), (0x10, "working"), (0x20, "arguments"),
                      (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0]
            width = 2 if unicode else 1
            raw = data[at + 2:at + 2 + count * width]
            strings[name] = raw.decode("utf-16-le" if unicode else "cp1252").rstrip("\0")
            at += 2 + count * width
    return target, strings.get("working")


def same_windows_path(a, b):
    return a is not None and a.rstrip("\\").lower() == b.rstrip("\\").lower()


def check_installed(loader, version):
    folder = install_folder()
    for name in FILES:
        if not os.path.isfile(os.path.join(folder, name)):
            problem("%s is not in %s" % (name, folder))
    windows_folder = "C:\\users\\%s\\AppData\\Local\\Programs\\%s" % (
        pwd.getpwuid(os.getuid()).pw_name, PACKAGE)
    for program in PROGRAMS:
        link = os.path.join(menu_folder(), program + ".lnk")
        if not os.path.isfile(link):
            problem("no Start-menu shortcut %s" % link)
            continue
        target, working = shortcut(link)
        if not same_windows_path(target, windows_folder + "\\" + program + ".exe"):
            problem("%s starts %r, not %s.exe in %s" % (link, target, program, windows_folder))
        if not same_windows_path(working, windows_folder):
            problem("%s starts in %r, not in %s" % (link, working, windows_folder))
    entries = installed_entries(loader)
    if [entry[1] for entry in entries] != [version]:
        problem("installed: %s, not one copy of %s" % (entries, version))


def install(arguments):
    loader = arguments.loader
    earlier = os.path.join(arguments.work, "%s-%s.msi" % (PACKAGE, EARLIER))
    os.makedirs(arguments.work, exist_ok=True)
    subprocess.run([sys.executable, os.path.join(ROOT, "packaging", "windows", "make_msi.py"),
                    EARLIER, arguments.build32, earlier], check=True,
                   env=dict(os.environ, SOURCE_DATE_EPOCH=os.environ.get("SOURCE_DATE_EPOCH", "0")))
    code, output = msiexec(loader, "/i", earlier)
    if code != 0:
        problem("installing %s gave %d: %s" % (EARLIER, code, output))
    check_installed(loader, EARLIER)
    code, output = msiexec(loader, "/i", arguments.msi)
    if code != 0:
        problem("installing the release over %s gave %d: %s" % (EARLIER, code, output))
    release_version = arguments.version
    check_installed(loader, release_version)
    code, output = msiexec(loader, "/i", earlier)
    if code not in (INSTALL_FAILURE, INSTALL_FAILURE & 0xFF):
        problem("installing %s over the release gave %d, not %d: %s"
                % (EARLIER, code, INSTALL_FAILURE, output))
    check_installed(loader, release_version)
    os.remove(earlier)
    if not problems:
        print("msi: %s installed silently over %s, one copy with both shortcuts; %s refused "
              "over it" % (release_version, EARLIER, EARLIER))


def uninstall(arguments):
    loader = arguments.loader
    code, output = msiexec(loader, "/x", arguments.msi)
    if code != 0:
        problem("removing the release gave %d: %s" % (code, output))
    for folder in (install_folder(), menu_folder()):
        if os.path.exists(folder):
            problem("%s is left: %s" % (folder, os.listdir(folder)))
    entries = installed_entries(loader)
    if entries:
        problem("uninstall entries are left: %s" % entries)
    code, output = wine(loader, "reg", "query", "HKCU\\Software\\" + PACKAGE)
    if code == 0:
        problem("HKCU\\Software\\%s is left: %s" % (PACKAGE, output))
    if not problems:
        print("msi: removed; no file, shortcut, uninstall entry or key of it is left")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("action", choices=("install", "uninstall"))
    parser.add_argument("--msi", required=True)
    parser.add_argument("--loader", required=True)
    parser.add_argument("--version")
    parser.add_argument("--build32")
    parser.add_argument("--work")
    arguments = parser.parse_args(argv[1:])
    if arguments.action == "install":
        if not (arguments.version and arguments.build32 and arguments.work):
            parser.error("install needs --version, --build32 and --work")
        install(arguments)
    else:
        uninstall(arguments)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
