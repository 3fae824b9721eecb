#!/usr/bin/env python3
"""Makes a release folder one static site: the landing page and what it
shows, beside the downloads and SHA256SUMS already there, and the two
program pages copied in as they were built.

    make_site.py <version> <pages folder> <release folder>

The pages folder holds quorvane/ and ylvento/ (scripts/build-web.sh). The
landing page lists every file SHA256SUMS names, with its size and its
SHA-256, read off the files themselves. Everything it links is relative and
inside the release folder, so the folder works as it is at any path of any
host. The same inputs always give the same bytes.
"""
import hashlib
import html
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
PROGRAMS = ("quorvane", "ylvento")

# What each kind of download is, by the end of its name; a download of no
# known kind stops the site, so that none is listed without a word on it.
KINDS = (
    ("_amd64.deb", "Debian 12 package (amd64): both programs, man pages, menu entries"),
    ("_arm64.deb", "Debian package for arm64 machines (Raspberry Pi OS 64-bit and others)"),
    ("-windows.zip", "Windows programs, 32-bit and 64-bit: unpack anywhere and run"),
    (".msi", "Windows installer: installs for you alone, with Start-menu entries"),
)


def kind_of(name):
    for ending, text in KINDS:
        if name.endswith(ending):
            return text
    raise SystemExit("make_site: no description for the download %s" % name)


def listed_downloads(release):
    """(name, sha256) of each line of SHA256SUMS, in its order."""
    with open(os.path.join(release, "SHA256SUMS"), encoding="utf-8") as sums:
        entries = [line.split() for line in sums if line.strip()]
    for entry in entries:
        if len(entry) != 2 or len(entry[0]) != 64 or "/" in entry[1]:
            raise SystemExit("make_site: SHA256SUMS has a line that is no checksum "
                             "and file name: %r" % " ".join(entry))
    return [(name, digest) for digest, name in entries]


def checked_size(release, name, digest):
    """The file's size, once its SHA-256 is the one SHA256SUMS gives."""
    hasher = hashlib.sha256()
    with open(os.path.join(release, name), "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            hasher.update(block)
    if hasher.hexdigest() != digest:
        raise SystemExit("make_site: %s does not match its line in SHA256SUMS" % name)
    return os.path.getsize(os.path.join(release, name))


def readable_size(size):
    if size < 1000 * 1000:
        return "%.0f kB" % (size / 1000)
    return "%.1f MB" % (size / 1000 / 1000)


def download_rows(release):
    rows = []
    for name, digest in listed_downloads(release):
        size = checked_size(release, name, digest)
        rows.append(
            '<tr><td><a href="%(href)s" download>%(name)s</a><br>%(kind)s</td>'
            '<td class="size">%(readable)s<br><span class="bytes">%(size)s bytes</span></td>'
            '<td><code class="digest">%(digest)s</code></td></tr>'
            % {"href": html.escape(name, quote=True), "name": html.escape(name),
               "kind": html.escape(kind_of(name)), "readable": readable_size(size),
               "size": "{:,}".format(size), "digest": digest})
    return "\n".join(rows)


def copy_file(source, target):
    shutil.copyfile(source, target)
    os.chmod(target, 0o644)


def copy_pages(pages, release):
    for program in PROGRAMS:
        source = os.path.join(pages, program)
        if not os.path.isfile(os.path.join(source, "index.html")):
            raise SystemExit("make_site: no page in %s (scripts/build-web.sh makes it)" % source)
        target = os.path.join(release, program)
        shutil.rmtree(target, ignore_errors=True)
        os.mkdir(target)
        os.chmod(target, 0o755)
        for name in sorted(os.listdir(source)):
            if not os.path.isfile(os.path.join(source, name)):
                raise SystemExit("make_site: %s/%s is not a file" % (source, name))
            copy_file(os.path.join(source, name), os.path.join(target, name))


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    version, pages, release = argv[1:]
    with open(os.path.join(HERE, "index.html"), encoding="utf-8") as template:
        page = template.read()
    page = page.replace("@VERSION@", html.escape(version))
    page = page.replace("@DOWNLOADS@", download_rows(release))
    copy_pages(pages, release)
    with open(os.path.join(release, "index.html"), "w", encoding="utf-8", newline="\n") as out:
        out.write(page)
    os.chmod(os.path.join(release, "index.html"), 0o644)
    copy_file(os.path.join(HERE, "site.css"), os.path.join(release, "site.css"))
    copy_file(os.path.join(ROOT, "packaging", "icons", "quorvane.svg"),
              os.path.join(release, "icon.svg"))
    for program in PROGRAMS:
        copy_file(os.path.join(ROOT, "docs", program + ".png"),
                  os.path.join(release, program + ".png"))
    copy_file(os.path.join(ROOT, "LICENSE"), os.path.join(release, "LICENSE.txt"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
