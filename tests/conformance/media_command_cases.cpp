// mciSendStringA with "play": the answer for each kind of command and file,
// and for the same command again while the sound plays and after its end.
//
// The cases write their files (media_files.h) into the current folder, all
// named "mci-*", and remove them when done (where the system lets go of
// them: Wine keeps a played file open). The browser build reads them from
// beside its page instead, where its runner puts them. A file that can be
// played answers 0 where there is a sound device; without one, or while
// another file's sound holds the only one, Windows answers one of its two
// documented wave-output errors, so those are accepted too (Wine answers 0
// even without a device: it finds out only later, on its playing thread).
#include "conformance.h"
#include "media_files.h"

#include <chrono>
#include <cstdio>

static_assert(MCIERR_UNRECOGNIZED_KEYWORD == 259 && MCIERR_UNRECOGNIZED_COMMAND == 261 &&
                  MCIERR_MISSING_COMMAND_STRING == 267 && MCIERR_FILE_NOT_FOUND == 275 &&
                  MCIERR_EXTENSION_NOT_FOUND == 281 && MCIERR_MISSING_DEVICE_NAME == 292 &&
                  MCIERR_NO_CLOSING_QUOTE == 294 && MCIERR_INVALID_FILE == 296 &&
                  MCIERR_EXTRA_CHARACTERS == 305 && MCIERR_WAVE_OUTPUTSINUSE == 320 &&
                  MCIERR_WAVE_OUTPUTSUNSUITABLE == 326,
              "the media errors have Windows' values");

namespace {

// Stands for "played, or refused for want of a free sound device".
constexpr long long kPlays = -1;

void Write(const char* name)
{
    EXPECT_TRUE(WriteMediaFile("", name));
}

// Long enough for any of the cases' sounds to have ended. Portable C++, so
// that the same wait serves both builds.
void WaitForSoundsToEnd()
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < end) {
    }
}

MCIERROR Send(const char* command)
{
    return mciSendStringA(command, nullptr, 0, nullptr);
}

bool Played(MCIERROR result)
{
    return result == 0 || result == MCIERR_WAVE_OUTPUTSUNSUITABLE ||
           result == MCIERR_WAVE_OUTPUTSINUSE;
}

struct CommandCase {
    const char* command;
    long long expected; // kPlays for a file that plays
};

const CommandCase kCommandCases[] = {
    {"play mci-found.wav", kPlays},
    {"PLAY mci-found.wav", kPlays},
    {"Play MCI-FOUND.WAV", kPlays},
    {"play \"mci-found.wav\"", kPlays},
    {"play .\\mci-found.wav", kPlays},
    {"play mci-cut-in-samples.wav", kPlays},
    {"play mci-missing.wav", MCIERR_FILE_NOT_FOUND},
    {"play", MCIERR_MISSING_DEVICE_NAME},
    {"frob mci-found.wav", MCIERR_UNRECOGNIZED_COMMAND},
    {"", MCIERR_MISSING_COMMAND_STRING},
    {"play \"mci-found.wav", MCIERR_NO_CLOSING_QUOTE},
    {"play \"mci-found.wav\"x", MCIERR_EXTRA_CHARACTERS},
    {"play mci-empty.wav", MCIERR_INVALID_FILE},
    {"play mci-text.wav", MCIERR_INVALID_FILE},
    {"play mci-cut-in-header.wav", MCIERR_INVALID_FILE},
    {"play .", MCIERR_EXTENSION_NOT_FOUND},
    {"play mci-no-extension", MCIERR_EXTENSION_NOT_FOUND},
};

} // namespace

CONFORMANCE_CASE(MciPlayAnswers)
{
    const char* written[] = {"mci-found.wav", "mci-cut-in-samples.wav", "mci-cut-in-header.wav",
                             "mci-empty.wav", "mci-text.wav", "mci-no-extension"};
    for (const char* path : written) {
        Write(path);
    }
    for (const CommandCase& c : kCommandCases) {
        MCIERROR result = Send(c.command);
        if (c.expected == kPlays ? !Played(result) : result != MCIERROR(c.expected)) {
            std::printf("  \"%s\" gave %lu\n", c.command, (unsigned long)result);
            EXPECT_RESULT(result, c.expected == kPlays ? 0 : c.expected);
        }
    }
    WaitForSoundsToEnd();
    for (const char* path : written) {
        std::remove(path);
    }
}

CONFORMANCE_CASE(MciPlayUnknownKeyword)
{
    Write("mci-keyword.wav");
    EXPECT_RESULT_OR_WINE(Send("play mci-keyword.wav foo"), MCIERR_UNRECOGNIZED_KEYWORD,
                          MCIERR_UNRECOGNIZED_COMMAND,
                          "Wine calls a word it does not know after the file name a command");
    EXPECT_RESULT(Send("play mci-missing.wav foo"), MCIERR_FILE_NOT_FOUND);
    WaitForSoundsToEnd();
    std::remove("mci-keyword.wav");
}

// While the sound plays, the same command goes on playing it; once it has
// ended (Windows has then closed the file's device), it plays it again.
CONFORMANCE_CASE(MciPlayWhilePlayingAndAfterTheEnd)
{
    Write("mci-again.wav");
    MCIERROR first = Send("play mci-again.wav");
    EXPECT_TRUE(Played(first));
    EXPECT_RESULT(Send("play mci-again.wav"), first);
    EXPECT_RESULT(Send("PLAY MCI-again.wav"), first);
    WaitForSoundsToEnd();
    EXPECT_RESULT(Send("play mci-again.wav"), first);
    WaitForSoundsToEnd();
    std::remove("mci-again.wav");
}

// A file named in other letters' case than its own, while it is not the
// sound playing: Windows' file names ignore case, so it plays. The browser
// asks the page's server for the name as written, and a web server's names
// are case-sensitive.
CONFORMANCE_CASE(MciPlayFileNamedInOtherCase)
{
    Write("mci-case.wav");
    MCIERROR result = Send("play MCI-Case.WAV");
    MCIERROR playedOrError = Played(result) ? 0 : result;
    EXPECT_RESULT_OR_BROWSER(playedOrError, 0, MCIERR_FILE_NOT_FOUND,
                             "the page's server matches file names case-sensitively");
    WaitForSoundsToEnd();
    std::remove("mci-case.wav");
}
