"""Runs the conformance suite's browser build in headless Chromium and
prints what the suite printed, for a test to read its summary from.

The page and the program are copied into a scratch folder together with
the files the media cases play (written by conformance_media_files), which
the page fetches relative to its own address, and that folder is served.
With --boxes N the runner plays the user for the driven case: it clicks OK
in each of the N message boxes the page shows, and expects no more.

    browser_run.py --page-dir=<folder of index.html, win32_conformance.js ...>
        --media-files=<conformance_media_files> [--chromium=<chromium>]
        [--boxes=N] [case-name ...]

Chromium is driven by demos_testing.chromium (tests/support/python on
PYTHONPATH, as the tests' registrations set it).

Exits 0 only when the program ended with exit code 0 having printed
"conformance: N cases passed", and, with --boxes, after that many boxes;
otherwise says why on a line starting "browser run failed".
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from demos_testing import chromium
from demos_testing.page_server import PageServer

PAGE_FILES = ["index.html", "page.js", "page.css", "win32_conformance.js", "win32_conformance.wasm"]
BOX_CAPTION = "Conformance box"
COUNT_CLOSES = (
    "document.addEventListener('DOMContentLoaded', () => {"
    " window.boxesClosed = 0;"
    " document.getElementById('message-box').addEventListener("
    "   'close', () => { window.boxesClosed += 1; }); });")
SUMMARY = re.compile(r"^conformance: [0-9]+ cases passed$", re.MULTILINE)


def console_lines(tab):
    """What the page wrote to its console so far, oldest first; errors and
    uncaught exceptions marked as such."""
    lines = [text if kind == "log" else "[console %s] %s" % (kind, text)
             for kind, text in tab.console()]
    lines.extend("[exception] %s" % text for text in tab.exceptions())
    return lines


def run(arguments, folder):
    for name in PAGE_FILES:
        shutil.copy(os.path.join(arguments.page_dir, name), folder)
    subprocess.run([arguments.media_files, folder], check=True)

    query = "?cases=" + ",".join(arguments.cases) if arguments.cases else ""
    with PageServer(folder) as server, chromium.Browser(executable=arguments.chromium) as browser:
        # The page shows its next box as soon as the last one closes, in the
        # same dialog, so the boxes are told apart by its close events.
        tab = browser.open("about:blank")
        tab.send("Page.addScriptToEvaluateOnNewDocument", {"source": COUNT_CLOSES})
        tab.navigate(server.url("index.html" + query))
        boxes = 0
        deadline = time.monotonic() + arguments.timeout
        state = None
        while time.monotonic() < deadline:
            state = tab.evaluate(
                "(() => { const box = document.getElementById('message-box');"
                " return { exitCode: window.demoPage ? demoPage.exitCode : null,"
                " status: document.getElementById('status').textContent,"
                " boxOpen: box.open, caption: box.querySelector('.caption').textContent }; })()")
            if state["exitCode"] is not None or " failed: " in state["status"]:
                break
            if state["boxOpen"]:
                boxes += 1
                if boxes > arguments.boxes:
                    print("browser run failed: box %d shown, %d expected" % (boxes, arguments.boxes))
                    break
                if state["caption"] != BOX_CAPTION:
                    print("browser run failed: a box captioned %s" % json.dumps(state["caption"]))
                    break
                tab.click("#message-box button")
                tab.wait_for("window.boxesClosed === %d" % boxes, 30,
                             "box %d to close after its OK was clicked" % boxes)
                continue
            time.sleep(0.1)
        output = console_lines(tab)

    print("\n".join(output))
    print("browser run: page status \"%s\", %d box(es) shown" % (state and state["status"], boxes))
    if state is None or state["exitCode"] is None:
        print("browser run failed: the suite did not end")
        return 1
    if boxes != arguments.boxes:
        print("browser run failed: %d box(es) shown, %d expected" % (boxes, arguments.boxes))
        return 1
    if state["exitCode"] != 0 or not SUMMARY.search("\n".join(output)):
        print("browser run failed: exit code %s without the summary of a passing run" % state["exitCode"])
        return 1
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page-dir", required=True)
    parser.add_argument("--media-files", required=True)
    parser.add_argument("--chromium", default=chromium.CHROMIUM)
    parser.add_argument("--boxes", type=int, default=0)
    parser.add_argument("--timeout", type=float, default=150)
    parser.add_argument("cases", nargs="*")
    arguments = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="conformance-page-")
    try:
        return run(arguments, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
