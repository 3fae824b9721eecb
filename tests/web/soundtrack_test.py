"""ylvento's soundtrack on its page, in headless Chromium (and in Firefox by
tests/firefox/firefox_soundtrack_test.py): the play command fetches
holwen/YlventoRainM2.WAV next to the page and plays it through Web Audio;
a missing or broken file is reported to the program by its result code
(a broken one is also said once on the console) and changes nothing it
draws.

Each case serves a scratch copy of the page's folder with the file as the
case wants it, so that the build's output stays as it was built.

Run as tests/web/CMakeLists.txt registers it: python3 soundtrack_test.py
--web-dir=... [unittest options] (browser_case.py has the whole line).
"""

import os
import shutil
import subprocess
import tempfile

import browser_case
from browser_case import BrowserCase, settings
from demos_testing.program_facts import SOUNDTRACK_FILE

# The folder next to the page the soundtrack is fetched from.
SOUND_FOLDER = os.path.dirname(SOUNDTRACK_FILE)
FRAME = 20

# The media command's result codes the page reports.
PLAYED, FILE_NOT_FOUND, INVALID_FILE = 0, 275, 296


def make_tone(path):
    """Three seconds of 440 Hz, made by sox."""
    subprocess.run([settings.sox, "-n", "-r", "22050", "-c", "1", "-b", "16", path,
                    "synth", "3", "sine", "440"], check=True)


def make_text(path):
    with open(path, "w") as file:
        file.write("This is not a sound.\n" * 50)


def make_broken_wave(path):
    """A RIFF WAVE header whose format chunk is cut short and no data."""
    with open(path, "wb") as file:
        file.write(b"RIFF" + (20).to_bytes(4, "little") + b"WAVE" + b"fmt " +
                   (16).to_bytes(4, "little") + b"\x01\x00\x01\x00")


# Each case: its name, how the file is made (None: no file), the result.
CASES = [
    ("tone", make_tone, PLAYED),
    ("missing", None, FILE_NOT_FOUND),
    ("text", make_text, INVALID_FILE),
    ("broken wave", make_broken_wave, INVALID_FILE),
]


class SoundtrackFolderCase(BrowserCase):
    """Cases serving a scratch copy of ylvento's page folder, its holwen/
    empty until a case places a soundtrack there."""

    @classmethod
    def served_folder(cls):
        cls.scratch = tempfile.mkdtemp(prefix="demos-web-sound-")
        # The page's own files only: a soundtrack someone put next to it
        # stays out.
        shutil.copytree(os.path.join(settings.web_dir, "ylvento"),
                        os.path.join(cls.scratch, "ylvento"),
                        ignore=shutil.ignore_patterns(SOUND_FOLDER))
        os.makedirs(os.path.join(cls.scratch, "ylvento", SOUND_FOLDER))
        return cls.scratch

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def place_soundtrack(self, make):
        """The soundtrack make(path) writes, in place of the one before
        (none for make None)."""
        path = os.path.join(self.scratch, "ylvento", SOUNDTRACK_FILE)
        if os.path.exists(path):
            os.remove(path)
        if make:
            make(path)


class SoundtrackTest(SoundtrackFolderCase):

    def test_the_soundtrack_is_fetched_and_played_or_its_fault_reported(self):
        pictures = {}
        address = self.server.url("ylvento/" + SOUNDTRACK_FILE)
        for name, make, result in CASES:
            with self.subTest(soundtrack=name):
                self.place_soundtrack(make)
                tab = self.open_page("ylvento")
                tab.wait_for("demoPage.sound.lastResult === %d" % result, 60,
                             "the play command's result %d" % result)
                requests = tab.evaluate("demoPage.sound.requests")
                self.assertIn(address, requests)
                self.assertEqual(set(requests), {address}, "other files were asked for")
                self.assertIn("/ylvento/" + SOUNDTRACK_FILE, self.server.requested())
                if result == PLAYED:
                    tab.wait_for("demoPage.sound.playing", 30, "the soundtrack to play")
                else:
                    self.assertFalse(tab.evaluate("demoPage.sound.playing"))
                # The frames go on after the result.
                frames = tab.evaluate("demoPage.frames")
                tab.wait_for("demoPage.frames > %d" % (frames + 2), 60, "frames to go on")
                self.assertEqual(tab.evaluate("demoPage.sound.lastResult"), result)
                if hasattr(tab, "console"):
                    # Where the driver reads the console (Chromium's): a
                    # file that is there but cannot be played is said there
                    # once, however often the program asks for it; a played
                    # or a missing one (the soundtrack is not shipped) not
                    # at all.
                    said = [text for _, text in tab.console(("error",))
                            if "the play command failed" in text]
                    expected = [] if result in (PLAYED, FILE_NOT_FOUND) else [
                        "ylvento: the play command failed: MCI error %d, "
                        "the file is no WAV it can play" % result]
                    self.assertEqual(said, expected)
                self.assertIsNone(tab.evaluate("demoPage.exitCode"))
                tab.close()

                held = self.open_page("ylvento", FRAME)
                pictures[name] = self.held_picture(held, FRAME)
        self.assertGreater(pictures["tone"].lit_count(), 1000, "nothing drawn")
        for name, _, _ in CASES[1:]:
            with self.subTest(picture=name):
                self.assertEqual(pictures[name].rgb, pictures["tone"].rgb,
                                 "frame %d differs from the one with the soundtrack" % FRAME)


if __name__ == "__main__":
    browser_case.main()
