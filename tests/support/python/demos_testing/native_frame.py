"""One frame of a native program as Mesa drew it, on the test display.

The program runs with the frame-capturing preload (tests/support/
frame_capture), which saves its back buffer just before the chosen swap,
types the chosen characters at the chosen frames and then presses Escape;
quorvane's notice is dismissed by the dismiss_notice tool, as a person
would.
"""

import os
import subprocess
import tempfile

from browser import end_with_parent
from pixels import read_ppm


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
        environment = dict(os.environ)
        environment.update({
            "DEMOS_CAPTURE_FRAME": str(frame),
            "DEMOS_CAPTURE_PPM": picture,
            "LD_PRELOAD": " ".join(filter(None, [environment.get("LD_PRELOAD"), preload])),
            # A sanitized program wants its runtime first in the load order;
            # the preload holds no allocation routine, so the order does not
            # matter.
            "ASAN_OPTIONS": ":".join(filter(None, [environment.get("ASAN_OPTIONS"),
                                                   "verify_asan_link_order=0"])),
        })
        if keys:
            environment["DEMOS_CAPTURE_KEYS"] = ",".join(
                "%d:%s" % (at, characters) for at, characters in sorted(keys.items()))
        # SDL's X11 message box needs a UTF-8 locale for the Cyrillic notice.
        environment.setdefault("LC_ALL", "C.UTF-8")
        output = os.path.join(folder, "output.txt")
        with open(output, "wb") as log:
            process = subprocess.Popen([program], cwd=folder, env=environment,
                                       stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                       preexec_fn=end_with_parent)
            try:
                if dismiss_notice:
                    dismissed = subprocess.run([dismiss_notice, "30"],
                                               capture_output=True, timeout=60)
                    if dismissed.returncode != 0:
                        raise NativeError("the notice was not dismissed: %s" %
                                          dismissed.stderr.decode(errors="replace"))
                code = process.wait(timeout=timeout)
            except (subprocess.TimeoutExpired, NativeError):
                process.kill()
                process.wait()
                raise
        with open(output, "rb") as log:
            text = log.read().decode(errors="replace")
        if code != 1 or not os.path.exists(picture):
            raise NativeError("%s ended with %d%s:\n%s" % (
                program, code, "" if os.path.exists(picture) else " and saved no frame", text))
        return read_ppm(picture)
