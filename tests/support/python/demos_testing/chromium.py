"""Headless Chromium driven over its DevTools protocol, with the standard
library only: the one way the tests and benchmarks start Chromium and read
what its pages draw and say.

Chromium is started with --remote-debugging-pipe: it reads commands from its
file descriptor 3 and writes answers and events to its descriptor 4, each
message one JSON text ended by a NUL byte. A reader thread files the answers
by their id and keeps the events, so a test can wait for either.

    with Browser() as browser:
        tab = browser.open("http://127.0.0.1:8000/quorvane/index.html")
        tab.wait_for("window.demoPage && demoPage.frames > 0")
        pixels = tab.canvas_pixels()
        said = tab.console(("log",))

Chromium runs in a process group of its own (its renderer, GPU and other
helper processes with it), ended whole by close().
"""

import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

from demos_testing import processes, program_facts
from demos_testing.pages import BrowserError, PageQueries

# The Chromium a Browser runs unless told another: the one the build found
# (DEMOS_CHROMIUM, which the tests' registrations set), else the system's.
CHROMIUM = os.environ.get("DEMOS_CHROMIUM") or "/usr/bin/chromium"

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
    "--window-size=%d,%d" % program_facts.PROGRAM_MODE,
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


def console_text(event):
    """The text of one console message event: its arguments, each by its
    value or else its description, joined by spaces."""
    return " ".join(str(argument.get("value", argument.get("description", "")))
                    for argument in event.get("args", []))


class Browser:
    """One Chromium process with a fresh profile, ended by close(); the
    executable given, or CHROMIUM."""

    def __init__(self, extra_flags=(), executable=None):
        executable = executable or CHROMIUM
        if not shutil.which(executable):
            raise BrowserError("no Chromium at " + executable)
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

        join_own_group = processes.in_group()

        def place_pipes():
            join_own_group()
            os.dup2(high_read, 3)
            os.dup2(high_write, 4)

        self._log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(
            [executable, *FLAGS, "--user-data-dir=" + self.profile, *extra_flags, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=self._log, stderr=subprocess.STDOUT,
            env=dict(os.environ, **processes.private_home(self.profile)),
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
                pass
        # Whatever is left of it, its helper processes included.
        processes.end_group(self.process.pid, [self.process], processes.FIRM)
        for descriptor in (self._to_browser, self._from_browser):
            try:
                os.close(descriptor)
            except OSError:
                pass
        self._log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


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

    def emulate_phone(self, width, height, scale=3):
        """Shows the page as a phone's browser does: a mobile viewport of
        width x height CSS pixels (portrait when taller than wide, else
        landscape) at scale device pixels each, with a touch screen."""
        portrait = height >= width
        self.send("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": True,
            "screenWidth": width, "screenHeight": height,
            "screenOrientation": {"type": "portraitPrimary" if portrait else "landscapePrimary",
                                  "angle": 0 if portrait else 90}})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def touch(self, strokes, steps=6):
        """Fingers on the touch screen, all put down at once, moved together
        in steps and lifted at once: strokes holds one (x0, y0, x1, y1) a
        finger, from where it is put down to where it is lifted, in CSS
        pixels of the viewport."""
        def points(share):
            return [{"x": x0 + (x1 - x0) * share, "y": y0 + (y1 - y0) * share, "id": number}
                    for number, (x0, y0, x1, y1) in enumerate(strokes)]
        self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": points(0)})
        for step in range(1, steps + 1):
            self.send("Input.dispatchTouchEvent", {"type": "touchMove",
                                                   "touchPoints": points(step / steps)})
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def tap(self, x, y, fingers=1, spread=60):
        """A tap of one finger at (x, y), or of several side by side, spread
        CSS pixels apart, centred there."""
        first = x - spread * (fingers - 1) / 2
        self.touch([(first + spread * n, y, first + spread * n, y) for n in range(fingers)],
                   steps=0)

    def tap_element(self, selector):
        """A one-finger tap in the middle of the element the CSS selector
        finds."""
        box = self.centre_of(selector)
        self.tap(box[0], box[1])

    def swipe(self, x0, y0, x1, y1):
        """One finger drawn from (x0, y0) to (x1, y1)."""
        self.touch([(x0, y0, x1, y1)])

    def console(self, kinds=None):
        """What the page wrote to its console so far, oldest first, as
        (kind, text): kind is console.log's "log", "error", "warning"...;
        only those of kinds when given."""
        return [(event.get("type"), console_text(event))
                for event in self.browser.events("Runtime.consoleAPICalled", self.session)
                if kinds is None or event.get("type") in kinds]

    def exceptions(self):
        """The descriptions of the exceptions the page left uncaught so far,
        oldest first."""
        texts = []
        for event in self.browser.events("Runtime.exceptionThrown", self.session):
            details = event.get("exceptionDetails", {})
            texts.append(details.get("exception", {}).get("description") or details.get("text"))
        return texts

