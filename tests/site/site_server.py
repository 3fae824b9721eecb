"""The site's folder served as a static host would serve it (under a
sub-path, demos_testing.page_server's PageServer), with what the site's
tests need on top of it:

- every answer's status is kept with its path, so that a test can tell that
  each request the browser made was answered with a file of the site;
- every HTML page has the site watcher (site_watch.js: console errors,
  exceptions, failed loads, policy violations) as the first script of its
  head. The watcher itself is served from WATCH_PATH, outside any sub-path
  the site is served under, so that it never stands in for a file of the
  site.

The program pages keep the tests' frame watcher after their page.js
(window.demoPage), as PageServer serves it.
"""

import functools
import os
import re

from demos_testing import page_server

WATCH_PATH = "/.site-tests/site_watch.js"
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "site_watch.js"),
          "rb") as _file:
    SITE_WATCH = _file.read()
WATCH_TAG = b'<script src="%s"></script>' % WATCH_PATH.encode()
HEAD = re.compile(rb"<head(\s[^>]*)?>", re.IGNORECASE)


def with_watcher(html):
    """The page with the watcher's script tag right after its <head>; None
    for a page that has no head element written out."""
    found = HEAD.search(html)
    if not found:
        return None
    return html[:found.end()] + WATCH_TAG + html[found.end():]


class _SiteHandler(page_server._Handler):
    def send_response(self, code, message=None):
        with self.server.lock:
            self.server.answers.append((self.command, self.path, code))
        super().send_response(code, message)

    def do_GET(self):
        path = self.path.split("?")[0].split("#")[0]
        if path == WATCH_PATH:
            with self.server.lock:
                self.server.requested.append(self.path)
            self._send(SITE_WATCH, "text/javascript")
            return
        html = self._html_file(path)
        if html is None:
            super().do_GET()
            return
        with self.server.lock:
            self.server.requested.append(self.path)
        with open(html, "rb") as file:
            body = with_watcher(file.read())
        if body is None:
            self.send_error(500, "%s has no <head> for the site watcher" % path)
            return
        self._send(body, "text/html; charset=utf-8")

    def _html_file(self, path):
        """The HTML file of the site that the path names (a folder's
        index.html for a path ending in /), or None."""
        if not path.startswith(self.server.prefix):
            return None
        # PageServer maps the request's own path into the folder.
        file = self.translate_path(self.path)
        if path.endswith("/"):
            file = os.path.join(file, "index.html")
        if not file.endswith(".html"):
            return None
        return file if os.path.isfile(file) else None

    def _send(self, body, content_type):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class SiteServer(page_server.PageServer):
    def __init__(self, folder, prefix="/", port=0):
        super().__init__(folder, prefix, port)
        self._server.answers = []
        self._server.RequestHandlerClass = functools.partial(_SiteHandler, directory=folder)

    def origin(self):
        return "http://127.0.0.1:%d" % self.port

    def answers(self):
        """(method, path as asked for, status) of every answer so far, oldest
        first."""
        with self._server.lock:
            return list(self._server.answers)

    def unanswered(self, missing=()):
        """What a static host serving the site alone would fault: each
        answer that was not 200 or 304, and each request outside the site's
        sub-path (the origin's /favicon.ico, say), as text; the watcher's
        own script aside, and the 404s of the files of missing (paths from
        the site's root) that a page may ask for and the site does not
        have."""
        missing = {self.prefix + path.lstrip("/") for path in missing}
        faults = []
        for method, path, status in self.answers():
            bare = path.split("?")[0].split("#")[0]
            if bare == WATCH_PATH or (bare in missing and status == 404):
                continue
            if not bare.startswith(self.prefix):
                faults.append("%s %s: outside the site's path %s" % (method, path, self.prefix))
            elif status not in (200, 304):
                faults.append("%s %s: answered %d" % (method, path, status))
        return faults
