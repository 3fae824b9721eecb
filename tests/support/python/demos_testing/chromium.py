"""Headless Chromium driven over its DevTools protocol, with the standard
library only.

Chromium is started with --remote-debugging-pipe: it reads commands from its
file descriptor 3 and writes answers and events to its descriptor 4, each
message one JSON text ended by a NUL byte. A reader thread files the answers
by their id and keeps the events, so a test can wait for either.

    with Browser() as browser:
        tab = browser.open("http://127.0.0.1:8000/quorvane/index.html")
        tab.wait_for("window.demoPage && demoPage.frames > 0")
        pixels = tab.canvas_pixels()
"""

import base64
import ctypes
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

CHROMIUM = os.environ.get("DEMOS_CHROMIUM", "/usr/bin/chromium")

# The flags that make headless Chromium draw WebGL in software (SwiftShader
# through ANGLE) at the page's size, with nothing of its own going to the
# network. Autoplay is allowed: a page started by a test has no user gesture
# to unlock its audio with.
FLAGS = [
    "--headless=new",
    "--no-sandbox",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-gpu-sandbox",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-quic",
    "--disable-extensions",
    "--mute-audio",
    "--autoplay-policy=no-user-gesture-required",
    "--window-size=800,600",
    "--remote-debugging-pipe",
]

# What a keydown of each key the programs know carries: the DOM key, its
# code, the text it types and its Windows virtual-key code.
KEYS = {
    "q": ("q", "KeyQ", "q", 81),
    "a": ("a", "KeyA", "a", 65),
    "w": ("w", "KeyW", "w", 87),
    "s": ("s", "KeyS", "s", 83),
    "Enter": ("Enter", "Enter", "\r", 13),
    "Escape": ("Escape", "Escape", "", 27),
}


class BrowserError(Exception):
    pass


def end_with_parent():
    """In a child between fork and exec: asks the kernel to kill it when the
    test that started it dies (a test stopped at its timeout leaves nothing
    running behind)."""
    pr_set_pdeathsig = 1
    ctypes.CDLL(None, use_errno=True).prctl(pr_set_pdeathsig, 9, 0, 0, 0)


class Browser:
    """One Chromium process with a fresh profile, ended by close()."""

    def __init__(self, extra_flags=()):
        if not shutil.which(CHROMIUM):
            raise BrowserError("no Chromium at " + CHROMIUM)
        self.profile = tempfile.mkdtemp(prefix="demos-chromium-")
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()
        # The child gets the pipe ends as its descriptors 3 and 4. They are
        # first moved above both numbers, so that placing one cannot
        # overwrite the other.
        high_read = os.dup(to_browser_read)
        high_write = os.dup(from_browser_write)
        while high_read < 5 or high_write < 5:
            high_read, high_write = os.dup(high_read), os.dup(high_write)

        def place_pipes():
            end_with_parent()
            os.dup2(high_read, 3)
            os.dup2(high_write, 4)

        self._log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(
            [CHROMIUM, *FLAGS, "--user-data-dir=" + self.profile, *extra_flags, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=self._log, stderr=subprocess.STDOUT,
            close_fds=False, preexec_fn=place_pipes)
        for descriptor in {to_browser_read, from_browser_write, high_read, high_write}:
            os.close(descriptor)
        self._next_id = 0
        self._answers = {}
        self._events = []
        self._lock = threading.Condition()
        self._closed = False
        self._reader = threading.Thread(target=self._read_messages, daemon=True)
        self._reader.start()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _read_messages(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._from_browser, 1 << 20)
            except OSError:
                chunk = b""
            if not chunk:
                with self._lock:
                    self._closed = True
                    self._lock.notify_all()
                return
            pending += chunk
            *messages, pending = pending.split(b"\0")
            with self._lock:
                for text in messages:
                    message = json.loads(text)
                    if "id" in message:
                        self._answers[message["id"]] = message
                    else:
                        self._events.append(message)
                self._lock.notify_all()

    def send(self, method, params=None, session=None, timeout=30):
        """Sends one command and returns its result; raises on an error."""
        with self._lock:
            self._next_id += 1
            number = self._next_id
        message = {"id": number, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self._to_browser, data):]
        deadline = time.monotonic() + timeout
        with self._lock:
            while number not in self._answers:
                left = deadline - time.monotonic()
                if self._closed or left <= 0:
                    raise BrowserError("no answer to %s (%s)" % (
                        method, "Chromium ended" if self._closed else "timed out"))
                self._lock.wait(left)
            answer = self._answers.pop(number)
        if "error" in answer:
            raise BrowserError("%s: %s" % (method, answer["error"]))
        return answer.get("result", {})

    def events(self, method, session=None):
        """The events of this method received so far, oldest first."""
        with self._lock:
            return [e.get("params", {}) for e in self._events
                    if e.get("method") == method and (session is None or e.get("sessionId") == session)]

    def open(self, url, loaded=True):
        """A new tab showing the page at url, loaded unless told not to wait
        for that."""
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        tab = Tab(self, session, target)
        self.send("Page.enable", session=session)
        self.send("Runtime.enable", session=session)
        tab.navigate(url, loaded)
        return tab

    def close(self):
        if self.process.poll() is None:
            try:
                self.send("Browser.close", timeout=10)
            except BrowserError:
                pass
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for descriptor in (self._to_browser, self._from_browser):
            try:
                os.close(descriptor)
            except OSError:
                pass
        self._log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class PageQueries:
    """What every browser's page offers on top of its evaluate(): waiting for
    the page to reach a state, letting it run, and reading its canvas."""

    def wait_for(self, expression, timeout=30, what=None):
        """Polls until the expression is truthy and returns its value; raises
        with `what` (or the expression) when it never became so."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError("waited %d s in vain for %s" % (timeout, what or expression))
            time.sleep(0.05)

    def settle(self, milliseconds):
        """Lets the page run for a while."""
        self.evaluate("new Promise(done => setTimeout(done, %d))" % milliseconds)

    def centre_of(self, selector):
        """The middle of the element the CSS selector finds, in the page's
        viewport: [x, y, width, height]; raises when it has no area to click."""
        box = self.evaluate(
            "(() => { const r = document.querySelector(%s).getBoundingClientRect();"
            " return [r.left + r.width / 2, r.top + r.height / 2, r.width, r.height]; })()"
            % json.dumps(selector))
        if not box or box[2] <= 0 or box[3] <= 0:
            raise BrowserError("%s is not on the page to click" % selector)
        return box

    def canvas_pixels(self, selector="#canvas"):
        """The canvas's picture as an Image (its backing store, top row first),
        read through a 2D canvas of the same size."""
        answer = self.evaluate(
            "(() => { const source = document.querySelector(%s);"
            " const copy = document.createElement('canvas');"
            " copy.width = source.width; copy.height = source.height;"
            " const context = copy.getContext('2d');"
            " context.drawImage(source, 0, 0);"
            " const data = context.getImageData(0, 0, copy.width, copy.height).data;"
            " let text = '';"
            " for (let i = 0; i < data.length; i += 0x8000)"
            "   text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));"
            " return [copy.width, copy.height, btoa(text)]; })()" % json.dumps(selector), 60)
        width, height, encoded = answer
        rgba = base64.b64decode(encoded)
        rgb = bytearray(width * height * 3)
        rgb[0::3] = rgba[0::4]
        rgb[1::3] = rgba[1::4]
        rgb[2::3] = rgba[2::4]
        from pixels import Image
        return Image(width, height, bytes(rgb))


class Tab(PageQueries):
    """One page, attached through a flat session."""

    def __init__(self, browser, session, target):
        self.browser = browser
        self.session = session
        self.target = target

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, self.session, timeout)

    def navigate(self, url, wait=True, timeout=30):
        loaded = len(self.browser.events("Page.loadEventFired", self.session))
        answer = self.send("Page.navigate", {"url": url})
        if answer.get("errorText"):
            raise BrowserError("cannot load %s: %s" % (url, answer["errorText"]))
        if not wait:
            return
        deadline = time.monotonic() + timeout
        while len(self.browser.events("Page.loadEventFired", self.session)) == loaded:
            if time.monotonic() > deadline:
                raise BrowserError("%s did not finish loading" % url)
            time.sleep(0.05)

    def evaluate(self, expression, timeout=30):
        """The value of a JavaScript expression (awaited when it is a promise)."""
        answer = self.send("Runtime.evaluate", {
            "expression": expression, "awaitPromise": True, "returnByValue": True}, timeout)
        if "exceptionDetails" in answer:
            details = answer["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise BrowserError("%s: %s" % (expression, text))
        return answer["result"].get("value")

    def press(self, name):
        """A real key press (keydown with its text, then keyup) of a key of KEYS."""
        key, code, text, virtual = KEYS[name]
        down = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": virtual,
                "nativeVirtualKeyCode": virtual}
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        self.send("Input.dispatchKeyEvent", down)
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                             "windowsVirtualKeyCode": virtual,
                                             "nativeVirtualKeyCode": virtual})

    def click(self, selector):
        """A left click in the middle of the element the CSS selector finds."""
        box = self.centre_of(selector)
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": box[0], "y": box[1],
                                                   "button": "left" if kind != "mouseMoved" else "none",
                                                   "clickCount": 1})

