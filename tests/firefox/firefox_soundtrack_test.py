"""ylvento's soundtrack on its page in Firefox: tests/web's cases (the play
command fetches holwen/YlventoRainM2.WAV next to the page and plays it
through Web Audio; a missing file, a text file and a broken WAVE header are
reported to the program by their result codes, the program runs on and
draws the very frame it draws with the soundtrack)."""

import firefox_case
import soundtrack_test
from firefox_case import FirefoxCase


class SoundtrackTest(FirefoxCase, soundtrack_test.SoundtrackTest):
    pass


if __name__ == "__main__":
    firefox_case.main()
