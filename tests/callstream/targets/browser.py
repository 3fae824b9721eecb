"""Records a program of the browser build in headless Chromium: its
recording page (tests/callstream/web/, <program>_recording/ in the build's
web/ folder) is the program as its shipped page runs it, with the call
recorder linked in, and WebGL drawing into one pixel unless --full-picture
is given. The settings go into the page's address, which the page puts into
the program's environment; the record is the program's standard output,
read from the page's console over DevTools into the record file. quorvane's
notice is dismissed by clicking its OK, as a person would."""

import os
import time
import urllib.parse

from demos_testing import chromium, program_facts
from demos_testing.page_server import PageServer
from record_text import RecordError


def add_options(parser):
    parser.add_argument("--chromium", default=chromium.CHROMIUM,
                        help="the Chromium to run the recording pages in")
    parser.add_argument("--recording-pages",
                        help="folder of the recording pages (ylvento_recording/, "
                             "quorvane_recording/)")
    parser.add_argument("--full-picture", action="store_true",
                        help="let WebGL draw the whole canvas in the browser (slow: "
                             "SwiftShader takes seconds a frame of ylvento's triangle strip)")


def page_address(server, program, settings, full_picture):
    """The recording page's address with the settings in its query; the
    record always goes to standard output there."""
    query = {name: value for name, value in settings.items() if name != "DEMOS_CALLS_OUT"}
    query["DEMOS_CALLS_OUT"] = "-"
    if not full_picture:
        # SwiftShader fills ylvento's triangle strips in seconds a frame, so
        # WebGL draws into one pixel; the calls are the same.
        query["DEMOS_CALLS_ONE_PIXEL"] = "1"
    return server.url("%s_recording/index.html?%s" % (program, urllib.parse.urlencode(query)))


def run_page(browser, tab, program, timeout):
    """Dismisses the notice where there is one and waits for the program to
    end; its exit code, or a RecordError."""
    if program_facts.has_notice(program):
        tab.wait_for("document.getElementById('message-box').open", 60, "the notice to open")
        tab.click("#message-box button")
    deadline = time.monotonic() + timeout
    while True:
        # The page answers between frames; with the full picture, one of
        # ylvento's triangle-strip frames takes SwiftShader seconds to fill.
        state = tab.evaluate("[demoPage.exitCode, demoPage.frames, demoPage.fullscreen,"
                             " demoPage.keepsEscape,"
                             " document.getElementById('status').textContent]", 120)
        exit_code, frames, fullscreen, keeps_escape, status = state
        if exit_code is not None:
            return exit_code
        if " failed" in status:
            raise RecordError("%s's recording page: %s" % (program, status))
        if time.monotonic() > deadline:
            # In full screen without the keyboard lock the page leaves
            # Escape to the browser, and the program never gets it.
            raise RecordError("%s's recording page did not end within %d s (%d frames%s)" % (
                program, timeout, frames,
                ", in full screen without Escape" if fullscreen and not keeps_escape else ""))
        time.sleep(0.5)


def record_browser(program, settings, folder, options, timeout):
    if not options.recording_pages:
        raise RecordError("--recording-pages is needed for the browser's programs")
    page = os.path.join(options.recording_pages, program + "_recording", "index.html")
    if not os.path.isfile(page):
        raise RecordError("no recording page %s" % page)
    with PageServer(options.recording_pages) as server, \
            chromium.Browser(executable=options.chromium) as browser:
        try:
            tab = browser.open(page_address(server, program, settings, options.full_picture))
        except chromium.BrowserError as failure:
            raise RecordError("%s's recording page did not open: %s" % (program, failure))
        try:
            exit_code = run_page(browser, tab, program, timeout)
            failure = None if exit_code == 1 else "%s in the browser ended with %s, not 1" % (
                program, exit_code)
        except chromium.BrowserError as error:
            failure = "%s in the browser: %s" % (program, error)
        except RecordError as error:
            failure = str(error)
        # What the page said besides the record, kept beside it.
        said = "".join(text + "\n" for _, text in tab.console(("error", "warning")))
        with open(os.path.join(folder, "output.txt"), "w") as output:
            output.write(said)
        record = [text for _, text in tab.console(("log",))]
    with open(settings["DEMOS_CALLS_OUT"], "w") as output:
        for line in record:
            output.write(line + "\n")
    if failure:
        raise RecordError("%s\n%s" % (failure, said))


TARGETS = {"browser": record_browser}
