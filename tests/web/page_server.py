"""A folder served over HTTP on 127.0.0.1, on a free port, from a thread of
the test itself. It keeps the paths asked for, for the tests that check
which files a page fetched."""

import functools
import http.server
import threading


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
        super().do_GET()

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
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self._server.server_port, path.lstrip("/"))

    def requested(self):
        with self._server.lock:
            return list(self._server.requested)

    def close(self):
        self._server.shutdown()
        self._server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
