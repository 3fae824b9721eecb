"""The tests' page server on a folder made for the purpose: a folder served
under a sub-path (nothing outside it), on a port given, with the watcher
after page.js or without it, and a file held back under a sub-path."""

import os
import shutil
import tempfile
import threading
import unittest
import urllib.error
import urllib.request

from demos_testing.page_server import PAGE_WATCH, PageServer

PAGE_SCRIPT = b"console.info('page');\n"
PROGRAM_CODE = b"var program = 1;\n"


def fetch(url):
    """(status, body) of a GET of url."""
    try:
        with urllib.request.urlopen(url, timeout=10) as answer:
            return answer.status, answer.read()
    except urllib.error.HTTPError as error:
        return error.code, b""


class PageServerTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="page-server-test-")
        self.addCleanup(shutil.rmtree, self.folder)
        os.mkdir(os.path.join(self.folder, "ylvento"))
        for name, body in (("page.js", PAGE_SCRIPT), ("ylvento.js", PROGRAM_CODE)):
            with open(os.path.join(self.folder, "ylvento", name), "wb") as file:
                file.write(body)

    def serve(self, **options):
        server = PageServer(self.folder, **options)
        self.addCleanup(server.close)
        return server

    def test_a_sub_path_serves_the_folder_and_nothing_outside_it(self):
        for prefix in ("/some/path/", "some/path", "/some/path"):
            with self.subTest(prefix=prefix):
                server = self.serve(prefix=prefix)
                url = server.url("ylvento/ylvento.js")
                self.assertEqual(url, "http://127.0.0.1:%d/some/path/ylvento/ylvento.js"
                                 % server.port)
                self.assertEqual(fetch(url), (200, PROGRAM_CODE))
                origin = "http://127.0.0.1:%d" % server.port
                for outside in ("/ylvento/ylvento.js", "/some/ylvento/ylvento.js",
                                "/other/path/ylvento/ylvento.js", "/some/pathylvento/ylvento.js"):
                    self.assertEqual(fetch(origin + outside)[0], 404, outside)

    def test_the_root_is_served_as_before(self):
        server = self.serve()
        self.assertEqual(server.url("/ylvento/ylvento.js"),
                         "http://127.0.0.1:%d/ylvento/ylvento.js" % server.port)
        self.assertEqual(fetch(server.url("ylvento/ylvento.js")), (200, PROGRAM_CODE))

    def test_the_watcher_follows_page_js_unless_told_not_to(self):
        cases = (({}, PAGE_SCRIPT + b"\n" + PAGE_WATCH),
                 ({"watch": False}, PAGE_SCRIPT),
                 ({"watch": False, "prefix": "/a/"}, PAGE_SCRIPT),
                 ({"prefix": "/a/"}, PAGE_SCRIPT + b"\n" + PAGE_WATCH))
        for options, expected in cases:
            with self.subTest(options=options):
                server = self.serve(**options)
                self.assertEqual(fetch(server.url("ylvento/page.js")), (200, expected))

    def test_a_second_server_takes_the_first_ones_port(self):
        first = PageServer(self.folder, prefix="/site/")
        port = first.port
        self.assertEqual(fetch(first.url("ylvento/ylvento.js"))[0], 200)
        first.close()
        second = self.serve(prefix="/site/", port=port)
        self.assertEqual(second.port, port)
        self.assertEqual(fetch(second.url("ylvento/ylvento.js")), (200, PROGRAM_CODE))

    def test_a_file_held_under_a_sub_path_waits_for_its_release(self):
        server = self.serve(prefix="/some/path/")
        server.hold("/ylvento/ylvento.js")
        answers = []
        reader = threading.Thread(target=lambda: answers.append(
            fetch(server.url("ylvento/ylvento.js"))))
        reader.start()
        reader.join(1)
        self.assertEqual(answers, [], "the held file was answered before its release")
        server.release("/ylvento/ylvento.js")
        reader.join(10)
        self.assertEqual(answers, [(200, PROGRAM_CODE)])
        self.assertIn("/some/path/ylvento/ylvento.js", server.requested())


if __name__ == "__main__":
    unittest.main()
