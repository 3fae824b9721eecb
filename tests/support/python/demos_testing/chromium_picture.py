"""The picture a test page draws in headless Chromium, for a test written in
another language (tests/gl11's browser test):

    python3 -m demos_testing.chromium_picture --page=<page.html> [--query=q=1&frames=3]
        --out=<file> [--chromium=<chromium>] [--timeout=150]

The page shows its progress as the text of the element #state and, once it
has drawn, the picture's bytes in base64 as the text of #pixels. This opens
the page from its file, waits until #state is no longer "loading", prints
"state: <its text>" and, when that is "drawn", writes the picture's bytes,
decoded, to --out. Exits 0 only then.
"""

import argparse
import base64
import os
import sys
import time
import urllib.parse

from demos_testing import chromium

STATE = "document.getElementById('state').textContent"
PIXELS = "document.getElementById('pixels').textContent"


def page_address(page, query):
    address = "file://" + urllib.parse.quote(os.path.abspath(page))
    return address + ("?" + query if query else "")


def wait_for_state(tab, timeout):
    """The page's state once it has left "loading" (or "loading" still when
    timeout seconds passed)."""
    deadline = time.monotonic() + timeout
    while True:
        # The page answers between its frames, which software WebGL may
        # take seconds to draw.
        state = tab.evaluate(STATE, max(1, deadline - time.monotonic()))
        if state != "loading" or time.monotonic() > deadline:
            return state
        time.sleep(0.1)


def picture_of(page, query, executable, timeout):
    """The page's state and, when it has drawn, its picture's bytes."""
    with chromium.Browser(executable=executable) as browser:
        tab = browser.open(page_address(page, query))
        state = wait_for_state(tab, timeout)
        if state != "drawn":
            return state, None
        return state, base64.b64decode(tab.evaluate(PIXELS, 60), validate=True)


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--page", required=True)
    parser.add_argument("--query", default="")
    parser.add_argument("--out", required=True)
    parser.add_argument("--chromium", default=chromium.CHROMIUM)
    parser.add_argument("--timeout", type=float, default=150)
    options = parser.parse_args(arguments)
    try:
        state, picture = picture_of(options.page, options.query, options.chromium,
                                    options.timeout)
    except chromium.BrowserError as failure:
        print("chromium_picture: %s" % failure, file=sys.stderr)
        return 2
    print("state: %s" % state)
    if picture is None:
        return 1
    with open(options.out, "wb") as out:
        out.write(picture)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
