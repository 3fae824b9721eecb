"""The site tests' own measures, where the right answer is known: the sizes
a download's part of the landing page shows against the file's, which file
of the site an address names, where the site watcher goes in a page, and
which of the site server's answers a static host would fault. No browser:
the server is asked over HTTP by the test itself.

    python3 tests/site/measures_test.py
"""

import os
import tempfile
import unittest
import urllib.error
import urllib.request

from landing_test import size_faults
from site_case import site_file
from site_server import SITE_WATCH, WATCH_PATH, WATCH_TAG, SiteServer, with_watcher


class SizeTest(unittest.TestCase):
    def test_sizes_shown_against_the_files(self):
        # (text on the page, the file's size, how many faults)
        cases = [
            ("200 kB\n200,000 bytes", 200000, 0),
            ("200 kB\n200,001 bytes", 200000, 1),
            ("1 234 567 bytes", 1234567, 0),
            ("1\u202f234\u202f567 bytes", 1234567, 0),
            ("1.2 MB", 1234567, 0),
            ("1.3 MB", 1234567, 1),
            ("1.18 MiB", 1234567, 0),
            ("1.17 MiB", 1234567, 1),
            ("1 MB", 1234567, 0),
            ("180 kB", 180123, 0),
            ("181 kB", 180123, 1),
            ("1.3 MB\n1,234,568 bytes", 1234567, 2),
            ("quorvane-ylvento_1.0.0_amd64.deb Debian package", 5, 1),
        ]
        for text, size, faults in cases:
            with self.subTest(text=text, size=size):
                found = size_faults(text, size)
                self.assertEqual(len(found), faults, found)

    def test_no_size_at_all_is_said(self):
        self.assertEqual(size_faults("a file", 10), ["no size shown in 'a file'"])


class SiteFileTest(unittest.TestCase):
    def test_addresses_against_the_folder(self):
        root = "http://127.0.0.1:9/some/path/"
        folder = os.path.abspath("site")
        cases = [
            (root, os.path.join(folder, "index.html")),
            (root + "quorvane/", os.path.join(folder, "quorvane", "index.html")),
            (root + "quorvane/index.html?frames=3", os.path.join(folder, "quorvane", "index.html")),
            (root + "SHA256SUMS#top", os.path.join(folder, "SHA256SUMS")),
            (root + "a%20b.txt", os.path.join(folder, "a b.txt")),
            ("http://127.0.0.1:9/favicon.ico", None),
            ("http://127.0.0.1:9/some/site.css", None),
            ("http://127.0.0.1:8/some/path/site.css", None),
            (root + "../../etc/passwd", None),
            (root + "%2e%2e/outside", None),
        ]
        for url, path in cases:
            with self.subTest(url=url):
                self.assertEqual(site_file("site", root, url), path)


class WatcherTagTest(unittest.TestCase):
    def test_the_tag_goes_right_after_the_head(self):
        cases = [
            (b"<!DOCTYPE html><html><head><meta charset=utf-8>",
             b"<!DOCTYPE html><html><head>" + WATCH_TAG + b"<meta charset=utf-8>"),
            (b"<HTML><HEAD lang=en>\n<title>t</title>",
             b"<HTML><HEAD lang=en>" + WATCH_TAG + b"\n<title>t</title>"),
            # A header is no head.
            (b"<body><header>x</header>", None),
            (b"<p>no head</p>", None),
        ]
        for page, watched in cases:
            with self.subTest(page=page):
                self.assertEqual(with_watcher(page), watched)


class SiteServerTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="demos-site-measures-")
        self.addCleanup(folder.cleanup)
        self.folder = folder.name
        self.pages = {"index.html": b"<html><head><title>site</title></head></html>",
                      "quorvane/index.html": b"<html><head lang=en></head></html>",
                      "headless.html": b"<p>no head</p>",
                      "file.txt": b"text"}
        for name, body in self.pages.items():
            os.makedirs(os.path.dirname(os.path.join(self.folder, name)), exist_ok=True)
            with open(os.path.join(self.folder, name), "wb") as file:
                file.write(body)
        self.server = SiteServer(self.folder, "/some/path/")
        self.addCleanup(self.server.close)
        self.origin = "http://127.0.0.1:%d" % self.server.port

    def get(self, path):
        """(status, body) of a GET of the path at the server's origin."""
        try:
            with urllib.request.urlopen(self.origin + path, timeout=10) as answer:
                return answer.status, answer.read()
        except urllib.error.HTTPError as error:
            return error.code, error.read()

    def test_pages_come_with_the_watcher_and_other_files_as_they_are(self):
        cases = [
            ("/some/path/", 200, with_watcher(self.pages["index.html"])),
            ("/some/path/index.html", 200, with_watcher(self.pages["index.html"])),
            ("/some/path/quorvane/", 200, with_watcher(self.pages["quorvane/index.html"])),
            ("/some/path/file.txt", 200, b"text"),
            (WATCH_PATH, 200, SITE_WATCH),
        ]
        for path, status, body in cases:
            with self.subTest(path=path):
                self.assertEqual(self.get(path), (status, body))
        # A page the watcher cannot go into is an error, not served without it.
        self.assertEqual(self.get("/some/path/headless.html")[0], 500)

    def test_what_a_static_host_would_fault(self):
        for path in ("/some/path/", WATCH_PATH, "/some/path/file.txt", "/favicon.ico",
                     "/some/path/missing.png", "/some/path/sound.wav", "/file.txt"):
            self.get(path)
        self.assertEqual(self.server.unanswered(missing=["sound.wav"]), [
            "GET /favicon.ico: outside the site's path /some/path/",
            "GET /some/path/missing.png: answered 404",
            "GET /file.txt: outside the site's path /some/path/",
        ])
        # Without leave for it, the missing sound is a fault like the others.
        self.assertEqual(len(self.server.unanswered()), 4)
        self.assertEqual([status for _, _, status in self.server.answers()],
                         [200, 200, 200, 404, 404, 404, 404])


if __name__ == "__main__":
    unittest.main(verbosity=2)
