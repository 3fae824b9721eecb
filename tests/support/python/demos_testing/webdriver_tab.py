"""A page driven by WebDriver's commands, whichever way they reach the
browser: W3C WebDriver over HTTP (demos_testing.webkit), or Firefox's
Marionette (demos_testing.marionette), whose commands are WebDriver's under
other names. Both browsers show one page at a time in one window, so a tab
is the page shown by one open() and is stale once another page is opened.

A browser's tab class gives command() for the four commands used here
(COMMANDS); everything else, and what PageQueries adds (wait_for, settle,
centre_of, canvas_pixels), is the same for both. Their browser classes
build on WebDriverBrowser, which opens those tabs in turn.
"""

import json
import time

from demos_testing.pages import BrowserError, PageQueries

# The keys the programs know, as WebDriver key values (the named ones from
# the private use area WebDriver gives them).
KEYS = {
    "q": "q",
    "a": "a",
    "w": "w",
    "s": "s",
    "Enter": "\ue007",
    "Escape": "\ue00c",
}

# What command() is asked for: running a script and waiting for its end or
# for its callback, and performing and releasing input actions.
COMMANDS = ("execute sync", "execute async", "perform actions", "release actions")


class WebDriverTab(PageQueries):
    """The page shown by one open() of `browser`, which counts its pages in
    `generation` and says by running() whether it is still there."""

    def __init__(self, browser, generation):
        self.browser = browser
        self.generation = generation

    def command(self, name, parameters=None, timeout=60):
        """Runs one of COMMANDS and returns its value."""
        raise NotImplementedError

    def current(self):
        if self.browser.generation != self.generation:
            raise BrowserError("this page has been replaced by another")

    def navigate(self, url, ready="complete", timeout=60):
        """Shows the page at url and waits until its document is ready
        ("interactive": read, its scripts run; "complete": loaded). The
        document shown before is marked first, so that it is not taken for
        the new one while that is still on its way."""
        # The drivers' own navigation waits for the program's code even when
        # told not to wait, so the page is asked to go there itself.
        self.command("execute sync", {
            "script": "window.demosLeft = true; location.href = arguments[0];", "args": [url]})
        states = ["complete"] if ready == "complete" else ["interactive", "complete"]
        test = ("!window.demosLeft && document.URL === %s && %s.includes(document.readyState)"
                % (json.dumps(url), json.dumps(states)))
        deadline = time.monotonic() + timeout
        while True:
            try:
                if self.evaluate(test, 10):
                    return
                reason = None
            except BrowserError as error:
                # The old document went away under the script.
                reason = error
            if time.monotonic() > deadline:
                raise BrowserError("%s did not become %s in %d s%s" % (
                    url, ready, timeout, " (%s)" % reason if reason else ""))
            time.sleep(0.05)

    def close(self):
        """Leaves the page (for about:blank); a page already replaced is
        left alone."""
        if self.browser.generation == self.generation and self.browser.running():
            self.navigate("about:blank")
            self.browser.generation += 1

    def evaluate(self, expression, timeout=60):
        """The value of a JavaScript expression (awaited when it is a
        promise)."""
        value = self.command("execute async", {
            "script": "const done = arguments[arguments.length - 1];"
                      " Promise.resolve().then(() => (%s)).then("
                      "   value => done({value: value === undefined ? null : value}),"
                      "   error => done({error: String(error && error.stack || error)}));"
                      % expression,
            "args": [],
        }, timeout)
        if not isinstance(value, dict):
            raise BrowserError("%s: no answer" % expression)
        if "error" in value:
            raise BrowserError("%s: %s" % (expression, value["error"]))
        return value.get("value")

    def press(self, name):
        """A key press (down, then up) of a key of KEYS, as the browser's own
        input: trusted events, which a page may answer with full screen."""
        value = KEYS[name]
        self.command("perform actions", {"actions": [{
            "type": "key", "id": "keyboard",
            "actions": [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}],
        }]})
        self.command("release actions")

    def click(self, selector):
        """A left click in the middle of the element the CSS selector finds."""
        box = self.centre_of(selector)
        self.command("perform actions", {"actions": [{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [
                {"type": "pointerMove", "origin": "viewport", "x": int(box[0]), "y": int(box[1])},
                {"type": "pointerDown", "button": 0},
                {"type": "pointerUp", "button": 0},
            ],
        }]})
        self.command("release actions")


def log_tail(path):
    """The end of a browser's log, to go with an error; empty when it cannot
    be read."""
    try:
        with open(path, "rb") as file:
            return file.read()[-4000:].decode(errors="replace")
    except OSError:
        return ""


class WebDriverBrowser:
    """What the browsers whose pages are WebDriverTabs share: every page
    shown in turn, each open() replacing the page before it. A browser class
    names its tab class in tab_class, counts from generation 0 once it is
    up, says by running() whether it is, and ends everything in close()."""

    tab_class = WebDriverTab
    generation = 0

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        raise NotImplementedError

    def open(self, url, loaded=True):
        """The page at url, in place of the one shown before, once its
        document has been read (its own scripts have run); loaded waits for
        its load event too."""
        self.generation += 1
        tab = self.tab_class(self, self.generation)
        tab.navigate(url, "complete" if loaded else "interactive")
        return tab
