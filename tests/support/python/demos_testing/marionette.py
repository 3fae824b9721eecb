"""Firefox driven over its Marionette port, with the standard library only.

Firefox is started with --marionette on a fresh profile whose user.js names
the port and turns off everything that would show a page of its own, ask a
question or go to the network. It needs a display (headless Firefox has no
WebGL): the one in DISPLAY, the test display.

The protocol: one TCP connection; every message is `<length>:<json>`, the
length counted in bytes of the JSON text. The server speaks first (its
hello, with the protocol level); then each command is
`[0, id, name, parameters]` and its answer `[1, id, error, result]`.

    with Firefox() as firefox:
        tab = firefox.open("http://127.0.0.1:8000/quorvane/index.html")
        tab.wait_for("window.demoPage && demoPage.frames > 0")
        pixels = tab.canvas_pixels()

A Firefox object offers what demos_testing.chromium's Browser does (open, close) and its
tabs what a Browser's Tab does (evaluate, wait_for, settle, press, click,
canvas_pixels, close), so that the cases written for Chromium run here too.
All pages are shown in the one tab of the one window, in turn: opening a
page replaces the one shown before it (a page in a background tab gets no
animation frames and no full screen, so the page under test is always the
one in front).
"""

import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

from demos_testing import processes
from demos_testing.pages import BrowserError
from demos_testing.webdriver_tab import WebDriverBrowser, WebDriverTab, log_tail

FIREFOX = os.environ.get("DEMOS_FIREFOX", "firefox-esr")

# The preferences of every profile. Each group says why.
PREFERENCES = {
    # WebGL even on a software renderer (llvmpipe), which Firefox's own
    # list of drivers would otherwise turn it off for.
    "webgl.force-enabled": True,
    # No first-run, welcome, what's-new or default-browser pages and no
    # session restore: the window shows about:blank and then our pages only.
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.page": 0,
    "browser.startup.homepage": "about:blank",
    "browser.startup.homepage_override.mstone": "ignore",
    "startup.homepage_welcome_url": "about:blank",
    "startup.homepage_welcome_url.additional": "",
    "browser.aboutwelcome.enabled": False,
    "trailhead.firstrun.didSeeAboutWelcome": True,
    "browser.sessionstore.resume_from_crash": False,
    "toolkit.startup.max_resumed_crashes": -1,
    "browser.tabs.warnOnClose": False,
    "browser.warnOnQuit": False,
    "datareporting.policy.firstRunURL": "",
    # No updates, reports or other traffic of Firefox's own: the machine
    # may have no network, and a test must not wait for one.
    "app.update.disabledForTesting": True,
    "app.update.auto": False,
    "app.update.checkInstallTime": False,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "browser.ping-centre.telemetry": False,
    "browser.newtabpage.enabled": False,
    "browser.newtabpage.activity-stream.feeds.system.topstories": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.blockedURIs.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "network.http.speculative-parallel-limit": 0,
    "services.settings.server": "http://127.0.0.1:9/remote-settings",
    "browser.region.network.url": "",
    "browser.search.update": False,
    "media.gmp-manager.url": "http://127.0.0.1:9/gmp",
    "media.gmp-gmpopenh264.enabled": False,
    "signon.rememberSignons": False,
    # Full screen as soon as a key press asks for it: no warning box over
    # it and no fading in or out (the page's fullscreenchange comes at once).
    "full-screen-api.warning.timeout": 0,
    "full-screen-api.warning.delay": 0,
    "full-screen-api.transition-duration.enter": "0 0",
    "full-screen-api.transition-duration.leave": "0 0",
    "full-screen-api.transition.timeout": 0,
    # The soundtrack starts without a click first: a page opened by a test
    # has had no gesture to allow it.
    "media.autoplay.default": 0,
    "media.autoplay.blocking_policy": 0,
}


class Marionette:
    """One connection to a Marionette server."""

    def __init__(self, port, timeout):
        deadline = time.monotonic() + timeout
        while True:
            try:
                self._socket = socket.create_connection(("127.0.0.1", port), timeout=5)
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise BrowserError("Firefox opened no Marionette port %d in %d s" % (port, timeout))
                time.sleep(0.2)
        self._pending = b""
        self._next_id = 0
        self.hello = self._receive(timeout)
        if self.hello.get("marionetteProtocol", 0) < 3:
            raise BrowserError("Marionette protocol %r, 3 expected" % self.hello)

    def _receive(self, timeout):
        self._socket.settimeout(timeout)
        while True:
            head, colon, rest = self._pending.partition(b":")
            if colon:
                if not head.isdigit():
                    raise BrowserError("not a Marionette message: %r" % self._pending[:40])
                length = int(head)
                if len(rest) >= length:
                    self._pending = rest[length:]
                    return json.loads(rest[:length])
            try:
                chunk = self._socket.recv(1 << 20)
            except socket.timeout:
                raise BrowserError("no message from Firefox in %d s" % timeout)
            if not chunk:
                raise BrowserError("Firefox closed its Marionette connection")
            self._pending += chunk

    def send(self, name, parameters=None, timeout=60):
        """Sends one command and returns its result; raises on an error."""
        self._next_id += 1
        number = self._next_id
        data = json.dumps([0, number, name, parameters or {}]).encode()
        self._socket.sendall(b"%d:%s" % (len(data), data))
        while True:
            message = self._receive(timeout)
            if isinstance(message, list) and len(message) == 4 and message[0] == 1 \
                    and message[1] == number:
                break
        _, _, error, result = message
        if error:
            raise BrowserError("%s: %s: %s" % (name, error.get("error"), error.get("message")))
        return result

    def close(self):
        try:
            self._socket.close()
        except OSError:
            pass


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def user_js(preferences):
    return "".join("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value))
                   for name, value in preferences.items())


class Tab(WebDriverTab):
    """The page shown by one open(); stale once another page is opened."""

    # WebDriver's commands by their Marionette names.
    NAMES = {
        "execute sync": "WebDriver:ExecuteScript",
        "execute async": "WebDriver:ExecuteAsyncScript",
        "perform actions": "WebDriver:PerformActions",
        "release actions": "WebDriver:ReleaseActions",
    }

    def command(self, name, parameters=None, timeout=60):
        self.current()
        answer = self.browser.send(self.NAMES[name], parameters, timeout)
        return answer.get("value") if isinstance(answer, dict) else answer


class Firefox(WebDriverBrowser):
    """One Firefox process with a fresh profile and a Marionette session,
    ended by close() with everything it started."""

    tab_class = Tab

    def __init__(self, extra_preferences=None, timeout=90):
        if not os.environ.get("DISPLAY"):
            raise BrowserError("no DISPLAY: Firefox needs the test display for WebGL")
        executable = shutil.which(FIREFOX)
        if not executable:
            raise BrowserError("no Firefox at " + FIREFOX)
        self.profile = tempfile.mkdtemp(prefix="demos-firefox-")
        self.process = None
        self.connection = None
        try:
            port = free_port()
            preferences = dict(PREFERENCES, **{"marionette.port": port})
            preferences.update(extra_preferences or {})
            with open(os.path.join(self.profile, "user.js"), "w") as file:
                file.write(user_js(preferences))
            environment = dict(os.environ)
            environment.update({
                # No crash reporter window and no restart after a crash: a
                # crash is a failed test.
                "MOZ_CRASHREPORTER_DISABLE": "1",
                "MOZ_CRASHREPORTER_SHUTDOWN": "1",
                # No talking to a session bus or desktop portal the test
                # display lacks.
                "MOZ_DBUS_REMOTE": "0",
                "GTK_USE_PORTAL": "0",
                "NO_AT_BRIDGE": "1",
            })
            environment.update(processes.private_home(self.profile))
            environment.pop("WAYLAND_DISPLAY", None)
            environment["MOZ_ENABLE_WAYLAND"] = "0"
            self.log_path = os.path.join(self.profile, "firefox.log")
            self._log = open(self.log_path, "wb")
            # Firefox's content and utility processes are its children: in a
            # process group of their own they are ended together.
            self.process = subprocess.Popen(
                [executable, "--marionette", "--no-remote", "--new-instance",
                 "--profile", self.profile, "about:blank"],
                stdin=subprocess.DEVNULL, stdout=self._log, stderr=subprocess.STDOUT,
                env=environment, preexec_fn=processes.in_group())
            self.connection = Marionette(port, timeout)
            self.session = self.connection.send("WebDriver:NewSession", {"capabilities": {
                # Tab.navigate waits for the new document itself.
                "pageLoadStrategy": "none",
                "timeouts": {"script": 60000, "pageLoad": 60000},
            }})
            self.generation = 0
        except BaseException:
            self.close()
            raise

    def send(self, name, parameters=None, timeout=60):
        if self.process.poll() is not None:
            raise BrowserError("Firefox has ended (%d); its output:\n%s" % (
                self.process.returncode, self.output()))
        return self.connection.send(name, parameters, timeout)

    def running(self):
        return self.process is not None

    def output(self):
        return log_tail(self.log_path)

    def close(self):
        if self.connection:
            if self.process and self.process.poll() is None:
                try:
                    self.connection.send("Marionette:Quit", {"flags": ["eForceQuit"]}, timeout=10)
                except (BrowserError, OSError):
                    pass
            self.connection.close()
            self.connection = None
        if self.process:
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
            # Whatever is left of it, its children included.
            processes.end_group(self.process.pid, [self.process], processes.FIRM)
            self.process = None
        if getattr(self, "_log", None):
            self._log.close()
            self._log = None
        shutil.rmtree(self.profile, ignore_errors=True)
