"""The pages as installable, offline web apps, in headless Chromium with a
phone's screen, served under a sub-path as a host may serve the site: the browser
finds nothing against installing either; the service worker activates and
keeps exactly the page's files; with the server stopped, a reload starts
the program and draws frames; a second release (a copy of the page folder
with one file changed and its worker written again with another version),
served at the same origin and path, replaces every kept file: its cache
holds exactly its list, the first release's cache is gone, and the page
gets the new files.

Run as tests/web/CMakeLists.txt registers it: python3 offline_test.py
--web-dir=... [unittest options] (browser_case.py has the whole line); the
folder may be build/web or the release folder, which both hold the two pages.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import wave

import browser_case
from browser_case import BrowserCase, settings
from demos_testing import program_facts
from demos_testing.page_server import PageServer
from demos_testing.program_facts import SOUNDTRACK_FILE

SUB_PATH = "/some/path/"
PHONE = (844, 390)  # a phone turned, as the manifest asks
ACTIVE = ("navigator.serviceWorker.getRegistration().then(r =>"
          " r && r.active && r.active.state === 'activated' ? r.active.scriptURL : null)")
CACHES = ("caches.keys().then(names => Promise.all(names.map(name => caches.open(name)"
          ".then(c => c.keys()).then(rs => [name, rs.map(r => r.url).sort()]))))")
# A mark at the end of page.css that a test reads back from the page.
MARK = "/* second release */\n"
KEPT_SOUND = ("caches.keys().then(names => Promise.all(names.map(name => caches.open(name)"
              ".then(c => c.match(%s))))).then(found => found.filter(Boolean).length)")


def write_wave(path):
    """A short, quiet, playable WAV."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(2)
        file.setframerate(8000)
        file.writeframes(b"\x00\x01" * 800)


def worker_facts(folder, program):
    """The cache name and file list written into a page folder's worker."""
    with open(os.path.join(folder, program, "service-worker.js"), encoding="utf-8") as file:
        text = file.read()
    cache = text.split("var kCache = '")[1].split("'")[0]
    files = json.loads(text.split("var kFiles = ")[1].split(";\n")[0])
    return cache, files


def write_worker(folder, program, version):
    generator = os.path.join(settings.source_dir, "platform", "web", "page",
                             "write_service_worker.py")
    subprocess.run([sys.executable, generator, os.path.join(folder, program), program, version],
                   check=True, stdout=subprocess.DEVNULL)


class OfflineTest(BrowserCase):
    def setUp(self):
        # Each case serves the shipped files as they are (no watcher) from
        # a server of its own, which it stops and starts again.
        self.copies = tempfile.mkdtemp(prefix="offline-test-")
        self.addCleanup(shutil.rmtree, self.copies)

    def serve(self, folder, port=0):
        server = PageServer(folder, prefix=SUB_PATH, port=port, watch=False)
        self.addCleanup(server.close)
        return server

    def phone_tab(self, url):
        tab = self.browser.open("about:blank")
        self.addCleanup(self.close_tab, tab)
        tab.emulate_phone(*PHONE)
        tab.navigate(url)
        return tab

    def frames_drawn(self, tab, program):
        """Waits for the program to draw (past quorvane's notice, by a tap
        on OK) and checks that its picture changes from frame to frame."""
        if program_facts.has_notice(program):
            tab.wait_for("document.getElementById('message-box').open", 30, "the notice")
            tab.tap_element("#message-box button")
        tab.wait_for("document.getElementById('status').textContent === '%s is running'"
                     % program, 60, "%s to run" % program)
        tab.settle(500)
        first = tab.canvas_pixels()
        tab.settle(500)
        self.assertNotEqual(first.rgb, tab.canvas_pixels().rgb, "no new frame drawn")

    def activated(self, tab):
        return tab.wait_for(ACTIVE, 60, "the service worker to activate")

    def kept(self, tab):
        return {name: files for name, files in tab.evaluate(CACHES)}

    def expected_kept(self, server, folder, program):
        cache, files = worker_facts(folder, program)
        return {cache: sorted(server.url("%s/%s" % (program, name)) for name in files)}

    def test_nothing_stands_against_installing_either_page(self):
        server = self.serve(settings.web_dir)
        for program in program_facts.PROGRAMS:
            with self.subTest(program=program):
                tab = self.phone_tab(server.url(program + "/index.html"))
                self.activated(tab)
                errors = tab.send("Page.getInstallabilityErrors")["installabilityErrors"]
                self.assertEqual(errors, [])
                manifest = tab.send("Page.getAppManifest")
                self.assertEqual(manifest.get("errors"), [])
                self.assertEqual(manifest["url"], server.url(program + "/manifest.webmanifest"))

    def test_a_second_visit_starts_without_a_network(self):
        for program in program_facts.PROGRAMS:
            with self.subTest(program=program):
                server = self.serve(settings.web_dir)
                url = server.url(program + "/index.html")
                tab = self.phone_tab(url)
                self.frames_drawn(tab, program)
                self.assertEqual(self.activated(tab), server.url(program + "/service-worker.js"))
                self.assertEqual(self.kept(tab), self.expected_kept(server, settings.web_dir,
                                                                    program))
                server.close()
                tab.navigate(url)
                self.frames_drawn(tab, program)
                self.assertEqual(tab.evaluate("navigator.serviceWorker.controller.scriptURL"),
                                 server.url(program + "/service-worker.js"))
                self.assertEqual(tab.exceptions(), [])

    def test_a_second_release_replaces_every_kept_file(self):
        for program in program_facts.PROGRAMS:
            with self.subTest(program=program):
                release = os.path.join(self.copies, program + "-second")
                shutil.copytree(os.path.join(settings.web_dir, program),
                                os.path.join(release, program))
                with open(os.path.join(release, program, "page.css"), "a") as file:
                    file.write(MARK)
                write_worker(release, program, "9.9.9")

                server = self.serve(settings.web_dir)
                url = server.url(program + "/index.html")
                tab = self.phone_tab(url)
                self.activated(tab)
                first_kept = self.kept(tab)
                self.assertEqual(first_kept, self.expected_kept(server, settings.web_dir, program))
                port = server.port
                server.close()

                second = self.serve(release, port)
                # A visit finds the new worker; it takes over once no page
                # of the first release is open, so the two never mix.
                tab.navigate(url)
                tab.wait_for("navigator.serviceWorker.getRegistration().then(r => Boolean(r &&"
                             " (r.waiting || r.installing)))", 60, "the second release's worker")
                tab.close()
                tab = self.phone_tab(url)
                tab.wait_for("navigator.serviceWorker.controller &&"
                             " navigator.serviceWorker.controller.scriptURL === %s &&"
                             " caches.keys().then(k => k.length === 1)"
                             % json.dumps(second.url(program + "/service-worker.js")),
                             60, "the second release to take over")
                self.assertEqual(self.kept(tab), self.expected_kept(second, release, program))
                self.assertNotIn(list(first_kept)[0], self.kept(tab))
                second.close()
                # What the page gets, from the cache alone now, is new.
                tab.navigate(url)
                self.frames_drawn(tab, program)
                css = tab.evaluate("fetch('page.css').then(r => r.text())")
                self.assertTrue(css.endswith(MARK), "the page got the first release's page.css")

    def test_the_soundtrack_is_kept_once_fetched_whole_and_playable(self):
        # (what the folder holds at the soundtrack's name, whether it is kept)
        cases = (("a WAV", True), ("no WAV", False))
        for content, kept in cases:
            with self.subTest(content=content):
                folder = os.path.join(self.copies, content.replace(" ", "-"))
                shutil.copytree(os.path.join(settings.web_dir, "ylvento"),
                                os.path.join(folder, "ylvento"))
                sound = os.path.join(folder, "ylvento", SOUNDTRACK_FILE)
                if kept:
                    write_wave(sound)
                else:
                    os.makedirs(os.path.dirname(sound))
                    with open(sound, "wb") as file:
                        file.write(b"not found, said as a page\n" * 4)
                self.assertNotIn(SOUNDTRACK_FILE, worker_facts(settings.web_dir, "ylvento")[1])
                server = self.serve(folder)
                url = server.url("ylvento/index.html")
                address = json.dumps(server.url("ylvento/" + SOUNDTRACK_FILE))
                tab = self.phone_tab(url)
                self.activated(tab)
                self.assertEqual(tab.evaluate(KEPT_SOUND % address), 0,
                                 "the soundtrack was kept before the program asked for it")
                # The second visit is the worker's: the program's request
                # for the soundtrack goes through it.
                tab.navigate(url)
                tab.wait_for("navigator.serviceWorker.controller !== null", 30, "the worker")
                tab.wait_for("document.getElementById('status').textContent === 'ylvento is running'",
                             60, "ylvento to run")
                asked = server.url("ylvento/" + SOUNDTRACK_FILE).split(
                    "127.0.0.1:%d" % server.port)[1]
                self.wait_until(lambda: asked in server.requested(), "the soundtrack's request")
                tab.settle(1000)
                self.assertEqual(tab.evaluate(KEPT_SOUND % address), 1 if kept else 0)
                if kept:
                    server.close()
                    with open(sound, "rb") as file:
                        expected = list(file.read())
                    self.assertEqual(tab.evaluate(
                        "fetch(%s).then(r => r.arrayBuffer()).then(b => Array.from(new Uint8Array(b)))"
                        % address), expected)

    def wait_until(self, condition, what, timeout=30):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                self.fail("waited %d s in vain for %s" % (timeout, what))
            time.sleep(0.1)

    def test_the_policy_refuses_inline_script_and_eval(self):
        # The page as shipped, its policy in force: what it refuses is
        # refused (and reported), so that a case meeting no refusal means
        # something.
        server = self.serve(settings.web_dir)
        for program in program_facts.PROGRAMS:
            with self.subTest(program=program):
                tab = self.phone_tab(server.url(program + "/index.html"))
                refused = tab.evaluate(
                    "new Promise(done => {"
                    " const seen = [];"
                    " document.addEventListener('securitypolicyviolation',"
                    "  e => { seen.push(e.effectiveDirective); if (seen.length === 2) done(seen); });"
                    " const s = document.createElement('script');"
                    " s.textContent = 'window.inlineRan = true';"
                    " document.head.appendChild(s);"
                    " try { window.setTimeout('window.evalRan = true', 0); } catch (e) {}"
                    " setTimeout(() => done(seen), 3000); })"
                    ".then(seen => [seen.sort(), Boolean(window.inlineRan), Boolean(window.evalRan)])")
                self.assertEqual(refused, [["script-src", "script-src-elem"], False, False])


if __name__ == "__main__":
    browser_case.main()
