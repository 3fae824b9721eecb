"""What a page offers a test in every browser (Chromium's tabs, and the
Firefox and WebKit tabs of demos_testing.webdriver_tab), on top of the
browser's own evaluate():
waiting for the page to reach a state, letting it run, finding where to
click, and reading its canvas."""

import base64
import json
import time

from demos_testing.pixels import Image


class BrowserError(Exception):
    pass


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
        return Image(width, height, bytes(rgb))
