"""Each program's page of the site, reached by its link on the landing
page, in one browser engine (--engine), served under a sub-path: it runs
(quorvane's notice first, Enter dismisses it, then frames; ylvento's q
changes its picture), Escape ends it with exit code 1 as the engine's full
screen has it (see site_case.FULL_SCREEN), the page says so, and its
Start again button starts it again with frames; nothing goes wrong on the
page on the way, and every request it makes is answered with a file of the
site.

    python3 tests/site/programs_test.py --site-dir=build/dist --engine=webkit-no-fullscreen
"""

import os

import site_case
from demos_testing import program_facts
from site_case import SiteCase, settings, site_file

STATUS = "document.getElementById('status').textContent"
BUTTON_SHOWN = ("(() => { const b = document.getElementById('start-again');"
                " return Boolean(b) && !b.hidden && b.getBoundingClientRect().width > 0; })()")
NOTICE_OPEN = "document.getElementById('message-box').open"

# The soundtrack ylvento asks for, which no release ships: the page asks
# for it and its 404 is the answer a host gives.
SOUNDTRACK = "ylvento/" + program_facts.SOUNDTRACK_FILE

# ylvento's picture after q (a line strip through the cloud) against the
# points it draws at its start: the lines light many times as many pixels
# as the points, whatever the camera does between the two pictures
# (measured in all three engines: about 5,350 lit pixels before, 454,700
# to 455,000 of the 480,000 after).
LINES_OVER_POINTS = 10.0


class ProgramsTest(SiteCase):
    def page_links(self, server):
        """Each program's page as the landing page links it."""
        landing = self.open(server.url(""))
        urls = landing.evaluate("Array.from(document.querySelectorAll('a[href]'), a => a.href)")
        links = {}
        for program in program_facts.PROGRAMS:
            page = os.path.join(os.path.abspath(settings.site_dir), program, "index.html")
            found = [url for url in urls
                     if site_file(settings.site_dir, server.url(""), url) == page]
            self.assertTrue(found, "the landing page has no link to %s's page" % program)
            links[program] = found[0]
        return links

    def frames_go_on(self, tab, what):
        frames = tab.evaluate("demoPage.frames")
        tab.wait_for("demoPage.frames > %d" % (frames + 2), 60, "frames to go on %s" % what)

    def start(self, tab, program):
        """Brings the program to its frames as a user does, with a key
        press (which grants the full screen the program asks for, where the
        engine grants it): Enter on quorvane's notice; q on ylvento, which
        also changes its picture from points to a line strip."""
        if program_facts.has_notice(program):
            tab.wait_for(NOTICE_OPEN, 30, "quorvane's notice")
            tab.settle(500)
            self.assertEqual(tab.evaluate("demoPage.frames"), 0, "a frame under the notice")
            tab.press("Enter")
            tab.wait_for("!" + NOTICE_OPEN, 30, "Enter to dismiss the notice")
            tab.wait_for("demoPage.frames >= 3", 60, "quorvane's frames")
            self.assertGreater(tab.canvas_pixels().lit_count(), 1000,
                               "the swarm is not on the canvas")
            return
        tab.wait_for("demoPage.frames >= 3", 60, "ylvento's frames")
        points = tab.canvas_pixels().lit_count()
        self.assertGreater(points, 500, "the cloud is not on the canvas")
        tab.press("q")
        self.frames_go_on(tab, "after q")
        lines = tab.canvas_pixels().lit_count()
        self.assertGreater(lines, LINES_OVER_POINTS * points,
                           "q did not change ylvento's picture to lines (%d lit pixels "
                           "before, %d after)" % (points, lines))

    def check_full_screen(self, tab):
        """Full screen as the engine gives it after the key press."""
        if self.full_screen == "twice":
            tab.wait_for("demoPage.fullscreen", 30, "full screen after a key press")
            self.assertEqual(tab.evaluate("document.fullscreenElement.id"), "screen")
        elif self.full_screen == "never":
            tab.settle(500)
            self.assertFalse(tab.evaluate("document.fullscreenEnabled"),
                             "the browser offers full screen")
            self.assertFalse(tab.evaluate("demoPage.fullscreen"))
            self.assertIsNone(tab.evaluate("document.fullscreenElement"))

    def end_with_escape(self, tab, program):
        """Escape as the engine has it: where the page is in full screen and
        cannot keep Escape, the first one leaves full screen and the program
        runs on; then one Escape ends the program with exit code 1, and the
        page says so and offers to start it again."""
        # The keyboard lock that keeps Escape is asked for once full screen
        # has come; its answer is waited for.
        tab.settle(300)
        in_full_screen = tab.evaluate("demoPage.fullscreen && !demoPage.keepsEscape")
        if self.full_screen == "twice":
            self.assertTrue(in_full_screen, "not in full screen, or Escape kept")
        if in_full_screen:
            tab.press("Escape")
            tab.wait_for("!demoPage.fullscreen", 30, "the first Escape to leave full screen")
            self.frames_go_on(tab, "after the first Escape")
            self.assertIsNone(tab.evaluate("demoPage.exitCode"),
                              "the first Escape ended the program")
        self.assertEqual(tab.evaluate(STATUS), "%s is running" % program)
        tab.press("Escape")
        tab.wait_for("demoPage.exitCode !== null", 30, "Escape to end the program")
        self.assertEqual(tab.evaluate("demoPage.exitCode"), 1)
        self.assertEqual(tab.evaluate(STATUS), "%s has ended" % program)
        self.assertTrue(tab.evaluate(BUTTON_SHOWN), "no Start again button after the end")
        tab.wait_for("!demoPage.fullscreen", 10, "the page to leave full screen at the end")
        last = tab.evaluate("demoPage.frames")
        tab.settle(1000)
        self.assertEqual(tab.evaluate("demoPage.frames"), last, "frames after the end")

    def test_each_program_runs_ends_with_escape_and_starts_again(self):
        server = self.serve()
        links = self.page_links(server)
        for program in program_facts.PROGRAMS:
            with self.subTest(program=program):
                tab = self.open(links[program])
                tab.wait_for("typeof window.demoPage === 'object' && window.demoPage !== null",
                             30, "the frame watcher on %s's page" % program)
                self.assertFalse(tab.evaluate(BUTTON_SHOWN), "Start again shown before the end")
                self.start(tab, program)
                self.check_full_screen(tab)
                self.end_with_escape(tab, program)
                self.assert_clean(tab, server, "%s's page up to its end" % program,
                                  missing=[SOUNDTRACK])

                tab.click("#start-again")
                tab.wait_for("demoPage.starts === 2", 30, "Start again to start the program")
                self.assertFalse(tab.evaluate(BUTTON_SHOWN), "Start again shown while running")
                if program_facts.has_notice(program):
                    tab.wait_for(NOTICE_OPEN, 30, "the notice of the second run")
                    tab.press("Enter")
                tab.wait_for("demoPage.frames >= 3", 60, "frames of the second run")
                self.frames_go_on(tab, "in the second run")
                self.assertIsNone(tab.evaluate("demoPage.exitCode"))
                self.assertEqual(tab.evaluate(STATUS), "%s is running" % program)
                self.assert_clean(tab, server, "%s's page after Start again" % program,
                                  missing=[SOUNDTRACK])


if __name__ == "__main__":
    site_case.main()
