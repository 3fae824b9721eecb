"""A folder served over HTTP on 127.0.0.1, on a free port, from a thread of
the test itself. It keeps the paths asked for, for the tests that check
which files a page fetched, and can hold back the answer for a file until
the test lets it go (to act on a page before its program has started).
Every page it serves has the tests' watcher (tests/support/web/page_watch.js)
after its page.js."""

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
            gate = self.server.gates.get(self.path.split("?")[0])
        if gate and not gate.wait(120):
            self.send_error(503, "held back too long")
            return
        if self.path.split("?")[0].endswith("/page.js"):
            self._send_watched_page_script()
            return
        super().do_GET()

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


class PageServer:
    def __init__(self, folder):
        self.folder = folder
        self._server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(_Handler, directory=folder))
        self._server.daemon_threads = True
        self._server.lock = threading.Lock()
        self._server.requested = []
        self._server.gates = {}
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self._server.server_port, path.lstrip("/"))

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
