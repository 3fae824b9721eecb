"""The site's landing page in one browser engine (--engine), served as a
static host serves it: under a sub-path, and a copy of the same folder
made elsewhere at a host's root. It loads with nothing gone wrong (no
console error, exception, failed load or policy violation; every request
answered with a file of the site, none outside its path); every link,
stylesheet, icon and picture on it is a file of the site; and each
download it lists shows that file's size and SHA-256, as SHA256SUMS does.

    python3 tests/site/landing_test.py --site-dir=build/dist --engine=firefox
"""

import hashlib
import json
import os
import re
import shutil
import tempfile
import urllib.request

import site_case
from demos_testing import program_facts
from site_case import SiteCase, settings, site_file
from site_server import WATCH_PATH, with_watcher

# Every address the page names: its links, stylesheets and icons, pictures
# and any other file an element loads, with the element that names it.
ADDRESSES = """(() => Array.from(document.querySelectorAll(
    'a[href], link[href], img[src], script[src], source[src], iframe[src]'))
  .filter(element => !(element.tagName === 'SCRIPT' && element.src.endsWith(%s)))
  .map(element => [element.outerHTML.slice(0, 120), element.href || element.src]))()"""

# Each link that offers a download (a download attribute, or a file that
# SHA256SUMS names), with the text of the part of the page that lists it:
# its table row or list item, else its parent element.
DOWNLOAD_LINKS = """((listed) => Array.from(document.querySelectorAll('a[href]'))
  .filter(link => link.hasAttribute('download') ||
                  listed.includes(decodeURIComponent(new URL(link.href).pathname.split('/').pop())))
  .map(link => [link.href, (link.closest('tr, li') || link.parentElement).innerText]))(%s)"""

DIGEST = re.compile(r"\b[0-9a-fA-F]{64}\b")
# "1,234,567 bytes", with any of the usual digit group separators.
EXACT_SIZE = re.compile(r"(\d[\d,.\u00a0\u202f ]*)\s*bytes\b")
# "1.2 MB", "200 kB", "1.18 MiB": (number, unit).
ROUNDED_SIZE = re.compile(r"(\d+(?:[.,]\d+)?)\s*(kB|KB|KiB|MB|MiB|GB|GiB)\b")
UNITS = {"kB": 1000, "KB": 1000, "KiB": 1024, "MB": 1000 ** 2, "MiB": 1024 ** 2,
         "GB": 1000 ** 3, "GiB": 1024 ** 3}


def sha256_of(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def listed_sums(folder):
    """SHA256SUMS as {file name: digest}."""
    sums = {}
    with open(os.path.join(folder, "SHA256SUMS"), encoding="utf-8") as file:
        for line in file:
            if line.strip():
                digest, name = line.split(None, 1)
                sums[name.strip().lstrip("*")] = digest.lower()
    return sums


def size_faults(text, size):
    """What is wrong with the sizes a download's part of the page shows for
    a file of size bytes: none shown, an exact one that differs, or a
    rounded one further off than its last digit allows."""
    faults = []
    exact = [int(re.sub(r"\D", "", number)) for number in EXACT_SIZE.findall(text)]
    rounded = ROUNDED_SIZE.findall(text)
    if not exact and not rounded:
        return ["no size shown in %r" % text]
    for shown in exact:
        if shown != size:
            faults.append("%d bytes shown, the file has %d" % (shown, size))
    for number, unit in rounded:
        decimals = len(re.split(r"[.,]", number)[1]) if re.search(r"[.,]", number) else 0
        value = float(number.replace(",", "."))
        if abs(value * UNITS[unit] - size) > 0.5 * UNITS[unit] * 10 ** -decimals:
            faults.append("%s %s shown, the file has %d bytes" % (number, unit, size))
    return faults


class LandingTest(SiteCase):
    def places(self):
        """Where the site is served in turn: the folder as made, under a
        sub-path, and a copy of it made elsewhere, at a host's root."""
        copy = tempfile.mkdtemp(prefix="demos-site-copy-")
        self.addCleanup(shutil.rmtree, copy, True)
        copy = os.path.join(copy, "elsewhere")
        shutil.copytree(settings.site_dir, copy)
        return [("as made, under %s" % site_case.SUB_PATH, settings.site_dir, site_case.SUB_PATH),
                ("copied elsewhere, at the root", copy, "/")]

    def open_landing_page(self, folder, prefix):
        server = self.serve(folder, prefix)
        tab = self.open(server.url(""))
        # The pictures and the rest are in before it is judged.
        tab.wait_for("document.readyState === 'complete' &&"
                     " Array.from(document.images).every(image => image.complete)", 30,
                     "the landing page's pictures")
        return server, tab

    def test_the_landing_page_loads_with_nothing_gone_wrong(self):
        for where, folder, prefix in self.places():
            with self.subTest(where=where):
                server, tab = self.open_landing_page(folder, prefix)
                tab.settle(500)
                self.assertEqual(tab.evaluate("document.location.href"), server.url(""))
                self.assertTrue(tab.evaluate("document.title"), "the landing page has no title")
                # Its pictures were read and drawn, not just asked for.
                broken = tab.evaluate(
                    "Array.from(document.images)"
                    ".filter(image => !image.naturalWidth).map(image => image.src)")
                self.assertEqual(broken, [], "pictures that did not load")
                self.assert_clean(tab, server, "the landing page %s" % where)
                asked = [path for _, path, _ in server.answers()]
                self.assertIn(prefix, asked)

    def test_every_address_on_the_page_is_a_file_of_the_site(self):
        for where, folder, prefix in self.places():
            with self.subTest(where=where):
                server, tab = self.open_landing_page(folder, prefix)
                root = server.url("")
                named = tab.evaluate(ADDRESSES % json.dumps(WATCH_PATH))
                self.assertTrue(named, "no links on the landing page")
                for element, url in named:
                    path = site_file(folder, root, url)
                    self.assertIsNotNone(path, "%s leads out of the site (%s)" % (element, url))
                    self.assertTrue(os.path.isfile(path),
                                    "%s names %s, which the site has no file for" % (element, url))
                    # And the host serves that file at that address.
                    with urllib.request.urlopen(url.split("#")[0], timeout=30) as answer:
                        self.assertEqual(answer.status, 200)
                        with open(path, "rb") as file:
                            shipped = file.read()
                        if path.endswith(".html"):
                            shipped = with_watcher(shipped)
                        self.assertEqual(answer.read(), shipped, url)
                # Each program's page is linked.
                for program in program_facts.PROGRAMS:
                    pages = [url for _, url in named
                             if site_file(folder, root, url) ==
                             os.path.join(os.path.abspath(folder), program, "index.html")]
                    self.assertTrue(pages, "no link to %s's page" % program)

    def test_each_download_shows_its_files_size_and_sha256(self):
        sums = listed_sums(settings.site_dir)
        self.assertTrue(sums, "SHA256SUMS lists no file")
        # SHA256SUMS itself is right.
        for name, digest in sums.items():
            self.assertEqual(sha256_of(os.path.join(settings.site_dir, name)), digest,
                             "%s does not match SHA256SUMS" % name)
        server, tab = self.open_landing_page(settings.site_dir, site_case.SUB_PATH)
        root = server.url("")
        links = tab.evaluate(DOWNLOAD_LINKS % json.dumps(sorted(sums)))
        linked = set()
        for url, text in links:
            path = site_file(settings.site_dir, root, url)
            self.assertIsNotNone(path, "the download %s is not in the site" % url)
            name = os.path.relpath(path, os.path.abspath(settings.site_dir))
            with self.subTest(download=name):
                self.assertIn(name, sums, "a download SHA256SUMS does not list")
                linked.add(name)
                shown = [digest.lower() for digest in DIGEST.findall(text)]
                self.assertEqual(shown, [sums[name]],
                                 "the SHA-256 shown for %s (its part of the page: %r)"
                                 % (name, text))
                self.assertEqual(size_faults(text, os.path.getsize(path)), [])
        self.assertEqual(sorted(linked), sorted(sums),
                         "files SHA256SUMS lists that the page offers no download of")


if __name__ == "__main__":
    site_case.main()
