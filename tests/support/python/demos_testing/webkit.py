"""WebKitGTK driven over W3C WebDriver (HTTP and JSON), with the standard
library only.

WebKitWebDriver (Debian's webkit2gtk-driver) listens on a port of
127.0.0.1; a new session makes it start MiniBrowser (from
libwebkit2gtk-4.1-0) in automation mode, which draws WebGL on the display
in DISPLAY (the test display) with Mesa. The driver, MiniBrowser and
WebKit's network and web processes all run in one process group, ended
whole by close(), and their home, configuration, cache and runtime folder
are one folder removed with it.

    with WebKit() as webkit:
        tab = webkit.open("http://127.0.0.1:8000/quorvane/index.html")
        tab.wait_for("window.demoPage && demoPage.frames > 0")
        pixels = tab.canvas_pixels()

A WebKit object offers what demos_testing.chromium's Browser does (open,
close) and its tabs what a Browser's Tab does (evaluate, wait_for, settle,
press, click, canvas_pixels, close), so that the cases written for Chromium
run here too. As in demos_testing.marionette, every page is shown in the
one window, in turn. fullscreen=False starts MiniBrowser with the
JavaScript Fullscreen API turned off, as on a phone that has no element
full screen.
"""

import glob
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

from demos_testing import processes
from demos_testing.marionette import free_port
from demos_testing.pages import BrowserError
from demos_testing.webdriver_tab import WebDriverBrowser, WebDriverTab, log_tail

DRIVER = os.environ.get("DEMOS_WEBKIT_DRIVER", "WebKitWebDriver")


def find_minibrowser():
    """MiniBrowser as libwebkit2gtk-4.1-0 installs it (in the library's own
    folder, not on PATH), or None."""
    found = sorted(glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser"))
    return found[0] if found else None


class WebDriver:
    """One WebKitWebDriver process and the session it holds."""

    def __init__(self, driver, minibrowser, arguments, folder, timeout):
        self.port = free_port()
        self.log_path = os.path.join(folder, "webkit.log")
        self._log = open(self.log_path, "wb")
        self.session = None
        environment = dict(os.environ, **processes.private_home(folder))
        environment.pop("WAYLAND_DISPLAY", None)
        environment.update({
            # GTK on the X display, and no accessibility bus or desktop
            # portal, which the test display has none of.
            "GDK_BACKEND": "x11",
            "NO_AT_BRIDGE": "1",
            "GTK_USE_PORTAL": "0",
        })
        self.process = subprocess.Popen(
            [driver, "--port=%d" % self.port], stdin=subprocess.DEVNULL,
            stdout=self._log, stderr=subprocess.STDOUT, env=environment,
            preexec_fn=processes.in_group())
        try:
            self._start_session(minibrowser, arguments, timeout)
        except BaseException:
            self.close()
            raise

    def _start_session(self, minibrowser, arguments, timeout):
        deadline = time.monotonic() + timeout
        while True:
            try:
                if self.request("GET", "/status", timeout=5).get("ready"):
                    break
            except (BrowserError, OSError):
                pass
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise BrowserError("WebKitWebDriver did not come up on port %d:\n%s"
                                   % (self.port, self.output()))
            time.sleep(0.1)
        answer = self.request("POST", "/session", {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"binary": minibrowser, "args": arguments},
            # Tab.navigate waits for the new document itself.
            "pageLoadStrategy": "none",
            "timeouts": {"script": 60000, "pageLoad": 60000},
        }}}, timeout)
        self.session = answer["sessionId"]
        self.capabilities = answer.get("capabilities", {})

    def request(self, method, path, body=None, timeout=60):
        """One command: the value of its answer; raises with the driver's
        error and message for an error."""
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(
            "http://127.0.0.1:%d%s" % (self.port, path), data=data, method=method,
            headers={"Content-Type": "application/json; charset=utf-8"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as answer:
                text = answer.read()
        except urllib.error.HTTPError as error:
            text = error.read()
        except (urllib.error.URLError, OSError) as error:
            raise BrowserError("%s %s: no answer from WebKitWebDriver (%s)"
                               % (method, path, error))
        try:
            value = json.loads(text).get("value")
        except ValueError:
            raise BrowserError("%s %s: not a WebDriver answer: %r" % (method, path, text[:200]))
        if isinstance(value, dict) and "error" in value:
            raise BrowserError("%s %s: %s: %s" % (method, path, value["error"],
                                                  value.get("message")))
        return value

    def command(self, method, path, body=None, timeout=60):
        """A command of the session (path after /session/<id>)."""
        if self.process.poll() is not None:
            raise BrowserError("WebKitWebDriver has ended (%d); its output:\n%s"
                               % (self.process.returncode, self.output()))
        return self.request(method, "/session/%s%s" % (self.session, path), body, timeout)

    def output(self):
        return log_tail(self.log_path)

    def close(self):
        if self.session and self.process.poll() is None:
            try:
                self.request("DELETE", "/session/%s" % self.session, timeout=15)
            except BrowserError:
                pass
        self.session = None
        # The driver, MiniBrowser and WebKit's own processes.
        processes.end_group(self.process.pid, [self.process])
        self._log.close()


class Tab(WebDriverTab):
    """The page shown by one open(); stale once another page is opened."""

    # WebDriver's commands as the method and path of their requests.
    REQUESTS = {
        "execute sync": ("POST", "/execute/sync"),
        "execute async": ("POST", "/execute/async"),
        "perform actions": ("POST", "/actions"),
        "release actions": ("DELETE", "/actions"),
    }

    def command(self, name, parameters=None, timeout=60):
        self.current()
        method, path = self.REQUESTS[name]
        return self.browser.send(method, path, parameters, timeout)


class WebKit(WebDriverBrowser):
    """One MiniBrowser under WebKitWebDriver, with a fresh home folder,
    ended by close() with everything it started."""

    tab_class = Tab

    def __init__(self, fullscreen=True, driver=None, minibrowser=None, timeout=90):
        if not os.environ.get("DISPLAY"):
            raise BrowserError("no DISPLAY: MiniBrowser needs the test display")
        found = shutil.which(driver or DRIVER)
        if not found:
            raise BrowserError("no WebKitWebDriver at " + (driver or DRIVER))
        minibrowser = minibrowser or find_minibrowser()
        if not minibrowser or not os.access(minibrowser, os.X_OK):
            raise BrowserError("no MiniBrowser (libwebkit2gtk-4.1-0) found")
        self.home = tempfile.mkdtemp(prefix="demos-webkit-")
        self.generation = 0
        self.driver = None
        arguments = ["--automation"]
        if not fullscreen:
            arguments.append("--enable-fullscreen=false")
        try:
            self.driver = WebDriver(found, minibrowser, arguments, self.home, timeout)
        except BaseException:
            self.close()
            raise

    def running(self):
        return self.driver is not None

    def send(self, method, path, body=None, timeout=60):
        return self.driver.command(method, path, body, timeout)

    def close(self):
        if self.driver:
            self.driver.close()
            self.driver = None
        shutil.rmtree(self.home, ignore_errors=True)
