// mciSendStringA with "play": the answer for each kind of command and file,
// and for the same command again while the sound plays and after its end.
//
// The cases write their WAV files into the current folder with portable C++,
// name them "mci-*" and remove them when done (where the system lets go of
// them: Wine keeps a played file open). A file that can be played answers 0 where there is
// a sound device; without one, or while another file's sound holds the only
// one, Windows answers one of its two documented wave-output errors, so
// those are accepted too (Wine answers 0 even without a device: it finds
// out only later, on its playing thread).
#include "conformance.h"

#include <chrono>
#include <cstdio>
#include <cstring>

static_assert(MCIERR_UNRECOGNIZED_KEYWORD == 259 && MCIERR_UNRECOGNIZED_COMMAND == 261 &&
                  MCIERR_MISSING_COMMAND_STRING == 267 && MCIERR_FILE_NOT_FOUND == 275 &&
                  MCIERR_EXTENSION_NOT_FOUND == 281 && MCIERR_MISSING_DEVICE_NAME == 292 &&
                  MCIERR_NO_CLOSING_QUOTE == 294 && MCIERR_INVALID_FILE == 296 &&
                  MCIERR_EXTRA_CHARACTERS == 305 && MCIERR_WAVE_OUTPUTSINUSE == 320 &&
                  MCIERR_WAVE_OUTPUTSUNSUITABLE == 326,
              "the media errors have Windows' values");

namespace {

constexpr unsigned kRate = 44100;
constexpr unsigned kFrameBytes = 4; // 16-bit stereo
// Stands for "played, or refused for want of a free sound device".
constexpr long long kPlays = -1;

void PutLe(unsigned char* at, unsigned value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// A 16-bit stereo PCM WAV of that many milliseconds of noise, written only
// up to keepBytes bytes when that is smaller (a file cut short).
void WriteWav(const char* path, unsigned milliseconds, unsigned keepBytes)
{
    unsigned dataBytes = kRate * milliseconds / 1000 * kFrameBytes;
    unsigned char header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 2, 0};
    PutLe(header + 4, 36 + dataBytes, 4);
    PutLe(header + 24, kRate, 4);
    PutLe(header + 28, kRate * kFrameBytes, 4);
    PutLe(header + 32, kFrameBytes, 2);
    PutLe(header + 34, 16, 2);
    std::memcpy(header + 36, "data", 4);
    PutLe(header + 40, dataBytes, 4);
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        EXPECT_TRUE(!"the fixture file can be written");
        return;
    }
    unsigned state = 1;
    for (unsigned at = 0; at < 44 + dataBytes && at < keepBytes; ++at) {
        state = state * 1664525u + 1013904223u;
        std::fputc(at < 44 ? header[at] : int(state >> 24), file);
    }
    std::fclose(file);
}

void WriteText(const char* path, const char* text)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        EXPECT_TRUE(!"the fixture file can be written");
        return;
    }
    std::fputs(text, file);
    std::fclose(file);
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
    WriteWav("mci-found.wav", 100, ~0u);
    WriteWav("mci-cut-in-samples.wav", 100, 44 + 1000);
    WriteWav("mci-cut-in-header.wav", 100, 30);
    WriteText("mci-empty.wav", "");
    WriteText("mci-text.wav", "This is a plain text file, not a sound.\n");
    WriteWav("mci-no-extension", 100, ~0u);
    for (const CommandCase& c : kCommandCases) {
        MCIERROR result = Send(c.command);
        if (c.expected == kPlays ? !Played(result) : result != MCIERROR(c.expected)) {
            std::printf("  \"%s\" gave %lu\n", c.command, (unsigned long)result);
            EXPECT_RESULT(result, c.expected == kPlays ? 0 : c.expected);
        }
    }
    WaitForSoundsToEnd();
    const char* written[] = {"mci-found.wav", "mci-cut-in-samples.wav", "mci-cut-in-header.wav",
                             "mci-empty.wav", "mci-text.wav", "mci-no-extension"};
    for (const char* path : written) {
        std::remove(path);
    }
}

CONFORMANCE_CASE(MciPlayUnknownKeyword)
{
    WriteWav("mci-keyword.wav", 100, ~0u);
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
    WriteWav("mci-again.wav", 300, ~0u);
    MCIERROR first = Send("play mci-again.wav");
    EXPECT_TRUE(Played(first));
    EXPECT_RESULT(Send("play mci-again.wav"), first);
    EXPECT_RESULT(Send("PLAY MCI-again.wav"), first);
    WaitForSoundsToEnd();
    EXPECT_RESULT(Send("play mci-again.wav"), first);
    WaitForSoundsToEnd();
    std::remove("mci-again.wav");
}
