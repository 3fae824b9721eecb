"""The pages' frames in Firefox against Mesa's: tests/web's cases and
measures (the same frame of the same program, drawn by the native program on
the test display and by the page held at that frame with ?frames=N, the
same keys taken before it; q, a, w and s change ylvento's picture as they
do natively), with Firefox's WebGL in place of Chromium's.

Firefox draws WebGL through the display's OpenGL, here Mesa's llvmpipe as
on the native side, so it comes closer to Mesa's frames than SwiftShader
does. Measured (Firefox ESR 153, Mesa llvmpipe): ylvento's points at the
same pixel 99.2 to 99.3 % kept, 100 % within one pixel; the line strip and
the triangle strip 100 % kept, colour 0.00 / 255; quorvane's points on
pixel corners, as with Chromium, 3 % at the same pixel and 99.86 % within
one. The bounds are tests/web's all the same, so that both browsers are
held to one standard."""

import firefox_case
import picture_test
from firefox_case import FirefoxCase


class PictureTest(FirefoxCase, picture_test.PictureTest):
    pass


if __name__ == "__main__":
    firefox_case.main()
