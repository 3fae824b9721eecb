"""One frame of a native program as Mesa drew it, on the test display.

The program runs with the frame-capturing preload (tests/support/
frame_capture), which saves its back buffer just before the chosen swap,
types the chosen characters at the chosen frames and then presses Escape;
quorvane's notice is dismissed by the dismiss_notice tool, as a person
would.
"""

import os
import tempfile

from demos_testing import native_program
from demos_testing.pixels import read_ppm


class NativeError(Exception):
    pass


def capture_frame(program, frame, preload, dismiss_notice=None, keys=None, timeout=120):
    """The picture of frame `frame` (from 1) of the program at path
    `program`. keys maps a frame to the characters typed after it.
    dismiss_notice, when given, is the tool run to dismiss a start-up
    notice."""
    if not os.environ.get("DISPLAY"):
        raise NativeError("no DISPLAY: the native reference needs the test display")
    with tempfile.TemporaryDirectory(prefix="demos-native-") as folder:
        picture = os.path.join(folder, "frame.ppm")
        settings = {"DEMOS_CAPTURE_FRAME": str(frame), "DEMOS_CAPTURE_PPM": picture}
        if keys:
            settings["DEMOS_CAPTURE_KEYS"] = ",".join(
                "%d:%s" % (at, characters) for at, characters in sorted(keys.items()))
        try:
            code, text = native_program.run(
                [program], folder, native_program.environment_with(settings, [preload]),
                dismiss_notice, notice_seconds=30, timeout=timeout)
        except native_program.NativeProgramError as failure:
            raise NativeError("%s: %s" % (program, failure))
        if code != 1 or not os.path.exists(picture):
            raise NativeError("%s ended with %d%s:\n%s" % (
                program, code, "" if os.path.exists(picture) else " and saved no frame", text))
        return read_ppm(picture)
