#!/usr/bin/env python3
"""Frames per second of both programs in headless Chromium against the
native programs, side by side in one run, and the pages' download size.

    scripts/build-web.sh                  # the pages, in build/web
    PYTHONPATH=tests/support/python bench/web/frame_rate.py [--seconds 5] [--rounds 3]

The native programs are built optimised in build/bench-web (with the tests'
support: the frame-watching and the key-typing preloads, the notice
dismisser) and run on a private test display; the pages are served from
build/web on 127.0.0.1 and run in headless Chromium, which draws WebGL with
SwiftShader, on the CPU, as Mesa's llvmpipe does for the native programs.

Each case is measured native, then in the browser, once per round, over
`seconds` (longer until at least 3 frames came) after a settling second,
from frame to frame: native frames from the preload's frame count and the
moment of the last swap, the page's from demoPage.frames and the moment
(performance.now()) it was seen to change. ylvento's draw modes are reached with q
typed after the first frame, on both sides. The table gives the median rate
of each side with its spread over the rounds, and the median of the
per-round ratios (browser / native).

The page is paced by the browser's animation frames, so it cannot go
faster than the display rate Chromium runs them at (60 per second in
headless mode); a ratio at that ceiling says the page is not the limit.
The CPU time per frame is not capped that way, and suffers less from other
people's work on a shared machine: the program's own for the native side,
that of all of Chromium's processes (the page's renderer, the GPU process
that runs SwiftShader, the browser) for the page.
"""

import argparse
import gzip
import os
import statistics
import subprocess
import sys
import tempfile
import time

from demos_testing import chromium, native_program, program_facts
from demos_testing.page_server import PageServer

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Each case: its name, the program, the characters typed after frame 1.
CASES = [
    ("quorvane", "quorvane", ""),
    ("ylvento points", "ylvento", ""),
    ("ylvento line strip", "ylvento", "q"),
    ("ylvento triangle strip", "ylvento", "qq"),
]
# Each span holds at least this many frames, however long they take (the
# triangle strip's frames take seconds).
MIN_FRAMES = 3
# The page's frame count and the moment it changed, watched closely, so that
# a span runs from frame to frame as the native one does.
NEXT_FRAME = ("new Promise(done => { const from = demoPage.frames;"
              " const watch = setInterval(() => { if (demoPage.frames !== from) {"
              " clearInterval(watch); done([demoPage.frames, performance.now()]); } }, 2); })")
PAGE_FILES = ["index.html", "page.js", "page.css", "{program}.js", "{program}.wasm"]


def run(command, **options):
    return subprocess.run(command, check=True, **options)


def build_native(build, web):
    run(["cmake", "-S", root, "-B", build, "-DCMAKE_BUILD_TYPE=Release", "-DDEMOS_TESTS=ON",
         "-DDEMOS_SANITIZE=OFF", "-DDEMOS_WEB_DIR=" + web], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", build, "-j2", "--target", "quorvane", "ylvento", "frame_stats",
         "frame_capture", "dismiss_notice"], stdout=subprocess.DEVNULL)


def start_display():
    exports = run([os.path.join(root, "scripts", "test-display.sh"), "start"],
                  stdout=subprocess.PIPE, text=True).stdout
    for word in exports.split():
        if "=" in word:
            name, value = word.split("=", 1)
            os.environ[name] = value


def stop_display():
    if os.environ.get("DEMOS_TEST_XSERVER_PID"):
        subprocess.run([os.path.join(root, "scripts", "test-display.sh"), "stop"])


def stat_fields(path):
    fields = {}
    try:
        with open(path) as file:
            for line in file:
                parts = line.split()
                if len(parts) == 2 and parts[1].isdigit():
                    fields[parts[0]] = int(parts[1])
    except OSError:
        pass
    return fields


TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pids):
    """User and system CPU time, in seconds, of these processes."""
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as file:
                fields = file.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        total += int(fields[11]) + int(fields[12])
    return total / TICKS


def process_tree(root_pid):
    """The process and all its descendants (Chromium's renderer, GPU and
    other helper processes)."""
    children = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open("/proc/%s/stat" % name) as file:
                    parent = int(file.read().rsplit(")", 1)[1].split()[1])
            except (OSError, ValueError, IndexError):
                continue
            children.setdefault(parent, []).append(int(name))
    tree, pending = [], [root_pid]
    while pending:
        pid = pending.pop()
        tree.append(pid)
        pending.extend(children.get(pid, []))
    return tree


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise RuntimeError("waited %d s in vain for %s" % (timeout, what))
        time.sleep(0.05)


def native_rate(build, program, keys, seconds):
    folder = tempfile.mkdtemp(prefix="demos-bench-web-")
    stats = os.path.join(folder, "stats")
    settings = {"DEMOS_FRAME_STATS": stats}
    if keys:
        settings["DEMOS_CAPTURE_KEYS"] = "1:" + keys
    environment = native_program.environment_with(settings, [
        os.path.join(build, "tests/support/frame_stats/libframe_stats.so"),
        os.path.join(build, "tests/support/frame_capture/libframe_capture.so")])
    process = native_program.start([os.path.join(build, program)], folder, environment)
    try:
        if program_facts.has_notice(program):
            native_program.dismiss_notice(os.path.join(build, "tests/support/dismiss_notice"), 60)
        wait_until(lambda: stat_fields(stats).get("frames", 0) >= 3, 60, program + "'s frames")
        time.sleep(1)
        first, cpu_first = stat_fields(stats), cpu_seconds([process.pid])
        time.sleep(seconds)
        wait_until(lambda: stat_fields(stats)["frames"] >= first["frames"] + MIN_FRAMES, 120,
                   "%d frames of %s" % (MIN_FRAMES, program))
        last, cpu_last = stat_fields(stats), cpu_seconds([process.pid])
    finally:
        native_program.stop(process)
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)
    span = (last["last_frame_ns"] - first["last_frame_ns"]) / 1e9
    frames = last["frames"] - first["frames"]
    return frames / span, 1000 * (cpu_last - cpu_first) / frames


def browser_rate(browser, server, program, keys, seconds):
    tab = browser.open(server.url("%s/index.html" % program))
    try:
        tab.wait_for("window.demoPage && true", 30)
        if program_facts.has_notice(program):
            tab.wait_for("document.getElementById('message-box').open", 30)
            tab.click("#message-box button")
        tab.wait_for("demoPage.frames > 0", 60)
        for key in keys:
            tab.press(key)
        tab.settle(1000)
        processes = process_tree(browser.process.pid)
        frames1, moment1 = tab.evaluate(NEXT_FRAME, 120)
        cpu1 = cpu_seconds(processes)
        time.sleep(seconds)
        tab.wait_for("demoPage.frames >= %d" % (frames1 + MIN_FRAMES - 1), 120)
        frames2, moment2 = tab.evaluate(NEXT_FRAME, 120)
        cpu2 = cpu_seconds(processes)
        if tab.evaluate("demoPage.exitCode") is not None:
            raise RuntimeError("%s ended in the browser" % program)
    finally:
        tab.close()
    frames = frames2 - frames1
    return frames / ((moment2 - moment1) / 1000), 1000 * (cpu2 - cpu1) / frames


def download_sizes(web, program):
    raw = packed = 0
    for pattern in PAGE_FILES:
        with open(os.path.join(web, program, pattern.format(program=program)), "rb") as file:
            data = file.read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
    return raw, packed


def spread(values):
    return "%.1f (%.1f..%.1f)" % (statistics.median(values), min(values), max(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seconds", type=float, default=5)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--web-dir", default=os.path.join(root, "build", "web"))
    parser.add_argument("--build-dir", default=os.path.join(root, "build", "bench-web"))
    options = parser.parse_args()
    for program in ("quorvane", "ylvento"):
        if not os.path.isfile(os.path.join(options.web_dir, program, "index.html")):
            sys.exit("no page in %s/%s: run scripts/build-web.sh first" % (options.web_dir, program))
    build_native(options.build_dir, options.web_dir)

    # Per case and side, the (frames per second, CPU ms per frame) of each round.
    native = {name: [] for name, _, _ in CASES}
    web = {name: [] for name, _, _ in CASES}
    start_display()
    try:
        with PageServer(options.web_dir) as server, chromium.Browser() as browser:
            version = browser.send("Browser.getVersion")["product"]
            for round_number in range(options.rounds):
                for name, program, keys in CASES:
                    native[name].append(native_rate(options.build_dir, program, keys,
                                                    options.seconds))
                    web[name].append(browser_rate(browser, server, program, keys,
                                                  options.seconds))
                    print("round %d, %s: native %.1f frames/s, %.1f CPU ms/frame;"
                          " browser %.1f frames/s, %.1f CPU ms/frame" % (
                              round_number + 1, name, *native[name][-1], *web[name][-1]),
                          file=sys.stderr)
    finally:
        stop_display()

    print("%s, %d rounds of %g s per case and side\n" % (version, options.rounds, options.seconds))
    print("| Case | Native (Mesa llvmpipe), frames/s | Browser (SwiftShader), frames/s"
          " | Browser / native |")
    print("|---|---|---|---|")
    for name, _, _ in CASES:
        rates = ([n[0] for n in native[name]], [w[0] for w in web[name]])
        ratios = [w / n for n, w in zip(*rates)]
        print("| %s | %s | %s | %.2f |" % (name, spread(rates[0]), spread(rates[1]),
                                           statistics.median(ratios)))
    print("\n| Case | Native, CPU ms per frame (the program) | Browser, CPU ms per frame"
          " (all of Chromium's processes) | Browser / native |")
    print("|---|---|---|---|")
    for name, _, _ in CASES:
        costs = ([n[1] for n in native[name]], [w[1] for w in web[name]])
        ratios = [w / n for n, w in zip(*costs)]
        print("| %s | %s | %s | %.2f |" % (name, spread(costs[0]), spread(costs[1]),
                                           statistics.median(ratios)))
    print("\n| Page | Download (html + css + js + wasm) | gzip -9, file by file |")
    print("|---|---|---|")
    for program in ("quorvane", "ylvento"):
        raw, packed = download_sizes(options.web_dir, program)
        print("| %s | %d bytes (%.0f KiB) | %d bytes (%.0f KiB) |" % (
            program, raw, raw / 1024, packed, packed / 1024))


if __name__ == "__main__":
    main()
