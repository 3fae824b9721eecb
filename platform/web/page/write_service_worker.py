#!/usr/bin/env python3
"""Writes a finished page folder's service worker (service-worker.js, from
the template beside this script): the list of the page's files it caches
at install, and the name of that cache, <program>-<version>-<hash>, where
the hash is of the files' names and contents, so that a release whose
files differ in anything gets a cache of its own. The soundtrack's folder
(holwen/) is never listed. The same folder gives the same worker, byte for
byte.

    write_service_worker.py <page folder> <program> <version>
"""

import hashlib
import json
import os
import sys

TEMPLATE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "service-worker.js")
WORKER = "service-worker.js"
NOT_CACHED = ("holwen/",)


def page_files(folder):
    """The page's files by their names relative to folder ("/" between
    folders), sorted, the worker itself and the soundtrack left out."""
    names = []
    for parent, folders, files in os.walk(folder):
        folders.sort()
        for file_name in files:
            name = os.path.relpath(os.path.join(parent, file_name), folder).replace(os.sep, "/")
            if name != WORKER and not name.startswith(NOT_CACHED):
                names.append(name)
    return sorted(names)


def files_hash(folder, names):
    digest = hashlib.sha256()
    for name in names:
        with open(os.path.join(folder, name), "rb") as file:
            content = file.read()
        digest.update(b"%s\0%d\0" % (name.encode("utf-8"), len(content)))
        digest.update(content)
    return digest.hexdigest()[:16]


def worker_text(program, version, names, digest):
    with open(TEMPLATE, encoding="utf-8") as file:
        text = file.read()
    for placeholder, value in (("@PROGRAM@", program),
                               ("@CACHE@", "%s-%s-%s" % (program, version, digest)),
                               ("@FILES@", json.dumps(names))):
        if placeholder not in text:
            raise SystemExit("%s: no %s to fill in" % (TEMPLATE, placeholder))
        text = text.replace(placeholder, value)
    return text


def main(argv):
    if len(argv) != 4:
        raise SystemExit(__doc__.strip().splitlines()[-1].strip())
    folder, program, version = argv[1:]
    if not os.path.isfile(os.path.join(folder, "index.html")):
        raise SystemExit("%s: no index.html: not a finished page folder" % folder)
    names = page_files(folder)
    text = worker_text(program, version, names, files_hash(folder, names))
    with open(os.path.join(folder, WORKER), "w", encoding="utf-8", newline="\n") as file:
        file.write(text)
    print("%s: %d files, cache %s" % (os.path.join(folder, WORKER), len(names),
                                       text.split("var kCache = '")[1].split("'")[0]))


if __name__ == "__main__":
    main(sys.argv)
