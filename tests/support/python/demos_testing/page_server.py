"""A folder served over HTTP on 127.0.0.1, from a thread of the test itself:
on a free port, or on a given one (a test that stops a server and starts
another at the same origin), at the root or under a sub-path (a site as a
host that serves it below https://host/some/path/ has it). It keeps the
paths asked for, for the tests that check which files a page fetched, and
can hold back the answer for a file until the test lets it go (to act on a
page before its program has started). Every page it serves has the tests'
watcher (tests/support/web/page_watch.js) after its page.js, unless it is
made with watch=False to serve the files exactly as shipped."""

import functools
import http.server
import os
import threading

# What the tests watch on a page (window.demoPage, ?frames=N), served after
# each page's own page.js.
PAGE_WATCH_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                               "..", "..", "web", "page_watch.js")
with open(PAGE_WATCH_FILE, "rb") as _file:
    PAGE_WATCH = _file.read()


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".html": "text/html; charset=utf-8",
        ".wav": "audio/wav",
        ".WAV": "audio/wav",
    }

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        with self.server.lock:
            self.server.requested.append(self.path)
        if not self._inside_prefix():
            return
        with self.server.lock:
            gate = self.server.gates.get(self._folder_path())
        if gate and not gate.wait(120):
            self.send_error(503, "held back too long")
            return
        if self.server.watch and self._folder_path().endswith("/page.js"):
            self._send_watched_page_script()
            return
        super().do_GET()

    def do_HEAD(self):
        if self._inside_prefix():
            super().do_HEAD()

    def _inside_prefix(self):
        """Whether the request is below the served sub-path; answers 404
        for one that is not, as a host serving only that path would."""
        if self.path.split("?")[0].startswith(self.server.prefix):
            return True
        self.send_error(404, "outside the served path")
        return False

    def _folder_path(self):
        """The request's path from the served folder's root ("/ylvento/..."),
        without the sub-path, query or fragment."""
        path = self.path.split("?")[0].split("#")[0]
        return "/" + path[len(self.server.prefix):]

    def translate_path(self, path):
        return super().translate_path(self._folder_path())

    def _send_watched_page_script(self):
        """A page's page.js with the tests' watcher (page_watch.js) after
        it, in the same script."""
        path = self.translate_path(self.path)
        try:
            with open(path, "rb") as file:
                body = file.read()
        except OSError:
            self.send_error(404, "no page.js here")
            return
        body += b"\n" + PAGE_WATCH
        self.send_response(200)
        self.send_header("Content-Type", "text/javascript")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def end_headers(self):
        # Every load of a page gets its files afresh.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


def _normal_prefix(prefix):
    """"some/path" and "/some/path/" alike become "/some/path/"; "" or "/"
    is the root."""
    parts = [part for part in prefix.split("/") if part]
    return "/" + "".join(part + "/" for part in parts)


class PageServer:
    def __init__(self, folder, prefix="/", port=0, watch=True):
        """folder is served under prefix (a sub-path such as "/some/path/";
        anything outside it is 404), on port (0: a free one), with the
        watcher after every page.js when watch is true."""
        self.folder = folder
        self.prefix = _normal_prefix(prefix)
        self._server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", port), functools.partial(_Handler, directory=folder))
        self._server.daemon_threads = True
        self._server.prefix = self.prefix
        self._server.watch = watch
        self._server.lock = threading.Lock()
        self._server.requested = []
        self._server.gates = {}
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    @property
    def port(self):
        return self._server.server_port

    def url(self, path):
        """The address of a file given from the served folder's root, e.g.
        "ylvento/index.html", under the server's sub-path."""
        return "http://127.0.0.1:%d%s%s" % (self._server.server_port, self.prefix,
                                            path.lstrip("/"))

    def hold(self, path):
        """Answers for the file at this path (from the served folder's root,
        e.g. "/ylvento/ylvento.js") wait until release(path)."""
        with self._server.lock:
            self._server.gates["/" + path.lstrip("/")] = threading.Event()

    def release(self, path):
        with self._server.lock:
            gate = self._server.gates.pop("/" + path.lstrip("/"), None)
        if gate:
            gate.set()

    def requested(self):
        with self._server.lock:
            return list(self._server.requested)

    def close(self):
        with self._server.lock:
            gates = list(self._server.gates.values())
            self._server.gates.clear()
        for gate in gates:
            gate.set()
        self._server.shutdown()
        self._server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
