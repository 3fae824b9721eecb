"""Both programs on GNOME's compositor (tests/desktop/gnome_desktop.py), as a
user meets them there: quorvane's notice first, then one full-screen
picture in the programs' mode with the keyboard, q changing ylvento's
drawing, Escape and the desktop's close request (Alt+F4, handled by mutter)
ending the program with exit code 1, and the compositor's own mode unchanged
throughout (both modes from demos_testing.program_facts).

    desktop_test.py --backend xwayland|wayland --ylvento=... --quorvane=...
                    --probe=libdesktop_probe.so --dismiss-notice=...
                    --lsan-suppressions=tests/sanitizer/lsan.supp

xwayland: the programs as they start by default (SDL's X11 driver), on
Xwayland; their window is read from the X side (xwininfo, the picture by
`import`) and from inside (the probe preload); keys are XTest's.
wayland: SDL_VIDEODRIVER=wayland; a Wayland window cannot be read from
outside the compositor, so the picture and the sizes come from the probe
preload, and keys go through mutter's RemoteDesktop API.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time
import traceback

from demos_testing import processes, program_facts
from demos_testing.processes import wait_until
from gnome_desktop import MONITOR, DesktopError, GnomeDesktop, missing_tools

CAPTION = program_facts.NOTICE_CAPTION
TITLE = program_facts.WINDOW_TITLE
MODE = program_facts.PROGRAM_MODE
# Generous bounds for a shared, sanitized, software-rendered machine; only
# failures wait this long.
START_SECONDS = 60
EXIT_SECONDS = 30

# SDL's Wayland driver and the libraries under it keep some blocks to the
# end of the process (libdecor's frame, libwayland's proxies, SDL's own
# Wayland bookkeeping); entries for them, added to the project's list.
WAYLAND_LEAKS = """
leak:libdecor-0.so
leak:libwayland-client.so
leak:libSDL2-2.0.so
"""


def skip(reason):
    print("[  SKIPPED ] " + reason)
    sys.exit(0)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def read_probe(path):
    """The probe's last report as {name: [values]}; {} before the first."""
    try:
        with open(path) as report:
            lines = report.read().splitlines()
    except FileNotFoundError:
        return {}
    return {line.split()[0]: line.split()[1:] for line in lines if line.split()}


def number(report, name, index=0):
    return float(report[name][index]) if name in report else -1.0


def x_windows(desktop):
    """The X windows on Xwayland as (id, name, x, y, width, height), the
    position absolute."""
    tree = desktop.run(["xwininfo", "-root", "-tree"]).stdout
    windows = []
    for match in re.finditer(r'^\s*(0x[0-9a-f]+) "(.*)": \(.*\)\s+(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+'
                             r'\+(-?\d+)\+(-?\d+)', tree, re.M):
        identifier, name, width, height, x, y = match.groups()
        windows.append((int(identifier, 16), name, int(x), int(y), int(width), int(height)))
    return windows


def named(desktop, name):
    return [window for window in x_windows(desktop) if window[1] == name]


def x_lit_share(desktop, window):
    """The share of the window's pixels, as Xwayland holds them, that are
    not black (import's picture of the window)."""
    picture = desktop.run(["import", "-window", str(window), "-depth", "8", "ppm:-"],
                          text=False).stdout
    match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", picture)
    check(match, "import gave no 8-bit PPM picture")
    width, height = int(match.group(1)), int(match.group(2))
    pixels = picture[match.end():match.end() + width * height * 3]
    check(len(pixels) == width * height * 3, "import's picture is cut short")
    black = sum(1 for i in range(0, len(pixels), 3) if pixels[i:i + 3] == b"\0\0\0")
    return 1.0 - black / (width * height)


def x_focus(desktop):
    return int(desktop.run(["xdotool", "getwindowfocus"]).stdout.strip() or 0)


def xrandr_current(desktop):
    match = re.search(r"current (\d+) x (\d+)", desktop.run(["xrandr", "--current"]).stdout)
    return (int(match.group(1)), int(match.group(2))) if match else None


class Run:
    """One program started on the desktop with the probe."""

    def __init__(self, desktop, arguments, program, folder):
        self.desktop = desktop
        self.arguments = arguments
        self.probe = os.path.join(folder, program + ".probe")
        self.output_path = os.path.join(folder, program + ".out")
        environment = {
            "DEMOS_PROBE_FILE": self.probe,
            "LD_PRELOAD": arguments.probe,
            # The Cyrillic notice needs a UTF-8 locale.
            "LC_ALL": "C.UTF-8",
        }
        if arguments.backend == "wayland":
            environment["SDL_VIDEODRIVER"] = "wayland"
            supp = os.path.join(folder, "lsan.supp")
            with open(arguments.lsan_suppressions) as project, open(supp, "w") as combined:
                combined.write(project.read() + WAYLAND_LEAKS)
            # Only the list: the program's other leak check settings are
            # built into it (tests/sanitizer/sanitizer_options.h).
            environment["LSAN_OPTIONS"] = "suppressions=%s" % supp
        with open(self.output_path, "wb") as output:
            self.process = desktop.start_program([getattr(arguments, program)], environment, output)

    def output(self):
        with open(self.output_path, errors="replace") as output:
            return output.read()

    def report(self):
        return read_probe(self.probe)

    def wait_report(self, predicate, what):
        report = wait_until(lambda: predicate(self.report()) and self.report(), START_SECONDS, 0.2)
        check(report, "%s; last report %s; output:\n%s" % (what, self.report(), self.output()))
        return report

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def check_notice(desktop, run, arguments):
    """quorvane's notice: a readable box before anything else, that Return
    dismisses. SDL shows it on the X side on both drivers (its Wayland box
    needs a helper; without one it falls back to X11)."""
    boxes = wait_until(lambda: named(desktop, CAPTION), START_SECONDS, 0.2)
    check(len(boxes) == 1, "one notice captioned %r; X windows: %s; output:\n%s"
          % (CAPTION, x_windows(desktop), run.output()))
    check(not run.report(), "the program drew before the notice was dismissed")
    check(not named(desktop, TITLE), "the program's window came before the notice went")
    dismissed = desktop.run([arguments.dismiss_notice, "30"], check=False, timeout=60)
    check(dismissed.returncode == 0, "Return did not dismiss the notice: " + dismissed.stderr)
    check(not named(desktop, CAPTION), "the notice is still there")


def check_window(desktop, run, arguments):
    """One full-screen picture in MODE with the keyboard; returns the X
    window (0 on Wayland)."""
    driver = "wayland" if arguments.backend == "wayland" else "x11"
    report = run.wait_report(lambda r: number(r, "frames") >= 8 and number(r, "focus") == 1 and
                             number(r, "lit") > 0, "no lit frames with the keyboard focus")
    check(report["driver"] == [driver], "SDL's driver is %s" % report["driver"])
    for name in ("window", "drawable", "viewport"):
        check(report[name] == [str(MODE[0]), str(MODE[1])], "%s is %s" % (name, report[name]))
    check(report["fullscreen"] == ["1"], "the window is not full screen")
    # The compositor keeps its mode: it scales the program's picture.
    check(desktop.monitor_mode() == MONITOR, "mutter's monitor is %s" % (desktop.monitor_mode(),))
    windows = named(desktop, TITLE)
    if arguments.backend == "wayland":
        check(not windows, "a Wayland window, yet an X window %s" % windows)
        # SDL emulates the mode: the display it reports keeps the real one.
        check(report["display"] == [str(MONITOR[0]), str(MONITOR[1])],
              "SDL reports the display as %s" % report["display"])
        return 0
    check(len(windows) == 1, "one window named %r: %s" % (TITLE, x_windows(desktop)))
    window, _, x, y, width, height = windows[0]
    check((x, y, width, height) == (0, 0) + MODE, "the window is %dx%d at (%d,%d)"
          % (width, height, x, y))
    check(wait_until(lambda: x_focus(desktop) == window, START_SECONDS),
          "X focus is on %#x, not the window %#x" % (x_focus(desktop), window))
    check(wait_until(lambda: x_lit_share(desktop, window) > 0, START_SECONDS),
          "Xwayland holds only black for the window")
    # The program alone sees the emulated mode, its own; others the real one.
    check(report["display"] == [str(MODE[0]), str(MODE[1])],
          "the program sees the display as %s" % report["display"])
    return window


def press(desktop, arguments, *keys):
    """Keys the way that reaches the program: XTest on Xwayland, mutter's
    RemoteDesktop for a Wayland client (XTest reaches X clients only)."""
    if arguments.backend == "wayland":
        desktop.keyboard().press(*keys)
    else:
        desktop.run(["xdotool", "key", "+".join(keys)])


def check_q_changes_drawing(desktop, run, arguments):
    """q turns ylvento's points into a line strip: far more of the picture
    is lit."""
    samples = []
    for _ in range(3):
        samples.append(number(run.report(), "lit"))
        time.sleep(0.3)
    before = max(samples)
    check(0 < before < 0.1, "points light %.4f of the picture" % before)
    press(desktop, arguments, "q")
    run.wait_report(lambda r: number(r, "lit") > 3 * before,
                    "q did not change the drawing (points lit %.4f)" % before)


def end_program(desktop, run, arguments, ending):
    if ending == "escape":
        press(desktop, arguments, "Escape")
    else:
        # mutter's close shortcut: WM_DELETE_WINDOW to an X client, the
        # toplevel's close event to a Wayland one.
        desktop.keyboard().press("Alt_L", "F4")
    try:
        code = run.process.wait(timeout=EXIT_SECONDS)
    except subprocess.TimeoutExpired:
        raise Failure("still running %d s after %s" % (EXIT_SECONDS, ending))
    output = run.output()
    check(code == 1, "ended with %d after %s; output:\n%s" % (code, ending, output))
    for fault in ("win32 layer:", "Sanitizer", "runtime error"):
        check(fault not in output, "the output reports %r:\n%s" % (fault, output))
    check(desktop.monitor_mode() == MONITOR, "mutter's monitor is %s afterwards"
          % (desktop.monitor_mode(),))
    if arguments.backend == "xwayland":
        check(xrandr_current(desktop) == MONITOR, "Xwayland's screen is %s afterwards"
              % (xrandr_current(desktop),))
        check(not named(desktop, TITLE), "the window outlived the program")


CASES = [(program, ending) for program in program_facts.PROGRAMS
         for ending in ("escape", "close")]


def run_case(desktop, arguments, program, ending):
    with tempfile.TemporaryDirectory(prefix="demos-desktop-") as folder:
        run = Run(desktop, arguments, program, folder)
        try:
            if program_facts.has_notice(program):
                check_notice(desktop, run, arguments)
            check_window(desktop, run, arguments)
            if "q" in program_facts.PROGRAMS[program].keys:
                check_q_changes_drawing(desktop, run, arguments)
            end_program(desktop, run, arguments, ending)
        finally:
            run.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--backend", choices=("xwayland", "wayland"), required=True)
    for name in ("ylvento", "quorvane", "probe", "dismiss_notice", "lsan_suppressions"):
        parser.add_argument("--" + name.replace("_", "-"), dest=name, required=True)
    arguments = parser.parse_args()
    missing = missing_tools()
    if missing:
        skip("GNOME's compositor cannot be run here: %s missing" % ", ".join(missing))

    failures = 0
    with GnomeDesktop() as desktop:
        for program, ending in CASES:
            name = "%s.%s.%s" % (arguments.backend, program, ending)
            try:
                run_case(desktop, arguments, program, ending)
                print("[       OK ] " + name)
            except (Failure, DesktopError, subprocess.SubprocessError) as failure:
                failures += 1
                print("[  FAILED  ] %s: %s" % (name, failure))
                if not isinstance(failure, Failure):
                    traceback.print_exc()
        group = desktop.group
    leftovers = processes.group_members(group)
    if leftovers:
        failures += 1
        print("[  FAILED  ] the desktop left processes running: %s" % leftovers)
    print("%d of %d cases failed" % (failures, len(CASES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
