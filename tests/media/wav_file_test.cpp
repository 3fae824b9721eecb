// Which files are WAVs we play. There is no audio device, which the layer
// learns on its own thread, so a file that decoded answers 0 and one that
// did not answers MCIERR_INVALID_FILE; neither may crash (these tests run
// under ASan).
#include "media_test_support.h"

#include "media.h"
#include "program_facts.h"
#include "win32.h"

#include <cstring>
#include <functional>
#include <unistd.h>

namespace {

constexpr MCIERROR kDecoded = 0;

// Gives a fresh copy per call. DataLength() and the ChunkAfterData case call it again just for its
// size, so the size must be the same each time.
Bytes Canonical()
{
    return NoiseWav(4410, 11);
}

// Copies exactly four bytes without the terminator, so tag needs at least four characters; a
// shorter name is padded, as in "AVI ".
Bytes WithTag(Bytes wav, std::size_t at, const char* tag)
{
    std::memcpy(&wav[at], tag, 4);
    return wav;
}

// Changes one field and leaves the rest as they were, so the header may contradict itself or the
// file's real length, which is what the cases want.
Bytes With32(Bytes wav, std::size_t at, std::uint32_t value)
{
    PutLe32(wav, at, value);
    return wav;
}

Bytes With16(Bytes wav, std::size_t at, std::uint16_t value)
{
    PutLe16(wav, at, value);
    return wav;
}

// The header is not adjusted: cut to kDataAt + 1000, the file keeps 1000 sample bytes while its
// data chunk still declares the full length.
Bytes CutTo(Bytes wav, std::size_t size)
{
    wav.resize(size);
    return wav;
}

Bytes Chunk(const char* tag, const Bytes& body)
{
    Bytes chunk(8);
    std::memcpy(chunk.data(), tag, 4);
    // The length counts the body only, neither the eight header bytes nor the pad. A body of {1,
    // 2, 3} declares 3 but takes 8 + 3 + 1 = 12 bytes, as RIFF chunks start at even offsets.
    PutLe32(chunk, 4, std::uint32_t(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) {
        chunk.push_back(0);
    }
    return chunk;
}

// The canonical file with a chunk put in at the given offset.
Bytes WithChunkAt(std::size_t at, const Bytes& chunk)
{
    Bytes wav = Canonical();
    wav.insert(wav.begin() + long(at), chunk.begin(), chunk.end());
    // The RIFF size leaves out its own tag and length field, hence the 8. Without this update the
    // last bytes would lie beyond the declared end, and the case would test two things at once.
    PutLe32(wav, kRiffSizeAt, std::uint32_t(wav.size() - 8));
    return wav;
}

// Swaps the two chunks whole. The total length is unchanged, so the RIFF size copied with the
// file's start still holds and only the order is unusual.
Bytes DataBeforeFormat()
{
    Bytes wav = Canonical();
    Bytes format(wav.begin() + long(kFormatChunkAt), wav.begin() + long(kDataChunkAt));
    Bytes data(wav.begin() + long(kDataChunkAt), wav.end());
    Bytes reordered(wav.begin(), wav.begin() + long(kFormatChunkAt));
    reordered.insert(reordered.end(), data.begin(), data.end());
    reordered.insert(reordered.end(), format.begin(), format.end());
    return reordered;
}

// 2205 frames of noise; floating-point samples are kept to real numbers
// within range.
Bytes Layout(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    constexpr std::size_t kFrames = 2205;
    // StereoNoise gives 4 bytes a frame, so the byte count is divided by 4; the extra frame makes
    // up for rounding down. For 8-bit mono, 2205 * 8 / 32 is 551, plus 1 gives 2208 bytes, cut to
    // 2205 below.
    Bytes data = StereoNoise(kFrames * channels * bits / 32 + 1, 12);
    data.resize(kFrames * channels * bits / 8);
    if (tag == 3) {
        for (std::size_t at = 0; at + 4 <= data.size(); at += 4) {
            // Raw noise read as floats could be NaN or infinite. One byte from 0 to 255 becomes a
            // value from -0.25 to about 0.248 instead.
            float sample = float(data[at]) / 512.0f - 0.25f;
            std::memcpy(&data[at], &sample, 4);
        }
    }
    return MakeWav(WavLayout{tag, channels, rate, bits}, data);
}

Bytes OddDataLength()
{
    Bytes wav = Canonical();
    wav.push_back(0x55);
    // Set before the pad byte is added, because the data length must not count it; the RIFF size,
    // set afterwards, must.
    PutLe32(wav, kDataChunkAt + 4, std::uint32_t(wav.size() - kDataAt));
    wav.push_back(0); // pad byte
    PutLe32(wav, kRiffSizeAt, std::uint32_t(wav.size() - 8));
    return wav;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. The builder runs inside the test, not while the table is set up.
struct WavCase {
    const char* name;
    std::function<Bytes()> make;
    MCIERROR expected;
};

// Holds because the data chunk is the last one in the canonical file.
std::size_t DataLength()
{
    return Canonical().size() - kDataAt;
}

const WavCase kWavCases[] = {
    {"EmptyFile", [] { return Bytes{}; }, MCIERR_INVALID_FILE},
    {"ShorterThanAHeader", [] { return CutTo(Canonical(), 11); }, MCIERR_INVALID_FILE},
    {"PlainTextNamedWav",
     [] {
         const char text[] = "This is a plain text file, not a sound.\n";
         return Bytes(text, text + sizeof text - 1);
     },
     MCIERR_INVALID_FILE},
    {"TruncatedInTheHeader", [] { return CutTo(Canonical(), 30); }, MCIERR_INVALID_FILE},
    {"TruncatedInTheSamples", [] { return CutTo(Canonical(), kDataAt + 1000); },
     kDecoded},
    {"NotRiff", [] { return WithTag(Canonical(), 0, "RIFX"); }, MCIERR_INVALID_FILE},
    {"RiffButNotWave", [] { return WithTag(Canonical(), 8, "AVI "); }, MCIERR_INVALID_FILE},
    {"HugeDeclaredDataLength", [] { return With32(Canonical(), kDataChunkAt + 4, 0xFFFFFFF0u); },
     kDecoded},
    {"DataLengthOneByteTooLong",
     [] { return With32(Canonical(), kDataChunkAt + 4, std::uint32_t(DataLength() + 1)); },
     kDecoded},
    {"HugeFormatChunkLength",
     [] { return With32(Canonical(), kFormatChunkAt + 4, 0xFFFFFF00u); }, MCIERR_INVALID_FILE},
    {"NoFormatChunk", [] { return WithTag(Canonical(), kFormatChunkAt, "junk"); },
     MCIERR_INVALID_FILE},
    {"NoDataChunk", [] { return WithTag(Canonical(), kDataChunkAt, "junk"); },
     MCIERR_INVALID_FILE},
    {"DataBeforeFormat", DataBeforeFormat, MCIERR_INVALID_FILE},
    {"EmptyDataChunk", [] { return MakeWav(WavLayout{}, Bytes{}); }, MCIERR_INVALID_FILE},
    {"RiffSizeCutsOffTheChunks", [] { return With32(Canonical(), kRiffSizeAt, 4); },
     MCIERR_INVALID_FILE},
    {"ZeroChannels", [] { return With16(Canonical(), kChannelsAt, 0); }, MCIERR_INVALID_FILE},
    {"ZeroRate", [] { return With32(Canonical(), kRateAt, 0); }, MCIERR_INVALID_FILE},
    {"RateTooLow", [] { return With32(Canonical(), kRateAt, 100); }, MCIERR_INVALID_FILE},
    {"RateTooHigh", [] { return With32(Canonical(), kRateAt, 4000000); },
     MCIERR_INVALID_FILE},
    {"ZeroBlockAlign", [] { return With16(Canonical(), kBlockAlignAt, 0); },
     MCIERR_INVALID_FILE},
    {"TwelveBitSamples", [] { return With16(Canonical(), kBitsAt, 12); }, MCIERR_INVALID_FILE},
    {"CompressedFormatSdlLacks", [] { return With16(Canonical(), kFormatTagAt, 0x55); },
     MCIERR_INVALID_FILE},
    {"Canonical", Canonical, kDecoded},
    {"Unsigned8BitMono", [] { return Layout(1, 1, 22050, 8); }, kDecoded},
    {"Signed16BitMono8k", [] { return Layout(1, 1, 8000, 16); }, kDecoded},
    {"Signed24BitStereo48k", [] { return Layout(1, 2, 48000, 24); }, kDecoded},
    {"Signed32BitStereo", [] { return Layout(1, 2, 44100, 32); }, kDecoded},
    {"FloatStereo", [] { return Layout(3, 2, 44100, 32); }, kDecoded},
    {"MuLaw", [] { return Layout(7, 1, 8000, 8); }, kDecoded},
    {"SixChannels", [] { return Layout(1, 6, 48000, 16); }, kDecoded},
    {"RiffSizeZeroFromAStreamingWriter", [] { return With32(Canonical(), kRiffSizeAt, 0); },
     kDecoded},
    {"RiffSizeBeyondTheFile", [] { return With32(Canonical(), kRiffSizeAt, 0x7FFFFFF0u); },
     kDecoded},
    {"OddChunkWithPadBeforeData",
     [] { return WithChunkAt(kDataChunkAt, Chunk("LIST", {1, 2, 3})); }, kDecoded},
    {"ChunkAfterData", [] { return WithChunkAt(Canonical().size(), Chunk("LIST", {1, 2, 3, 4})); },
     kDecoded},
    {"OddDataLength", OddDataLength, kDecoded},
    // Each format field at 0 is above; at its largest value:
    {"FormatTagMax", [] { return With16(Canonical(), kFormatTagAt, 0xFFFF); }, MCIERR_INVALID_FILE},
    {"ChannelsMax", [] { return With16(Canonical(), kChannelsAt, 0xFFFF); }, MCIERR_INVALID_FILE},
    {"RateMax", [] { return With32(Canonical(), kRateAt, 0xFFFFFFFFu); }, MCIERR_INVALID_FILE},
    {"BlockAlignMax", [] { return With16(Canonical(), kBlockAlignAt, 0xFFFF); },
     MCIERR_INVALID_FILE},
    {"BitsMax", [] { return With16(Canonical(), kBitsAt, 0xFFFF); }, MCIERR_INVALID_FILE},
    {"ZeroBits", [] { return With16(Canonical(), kBitsAt, 0); }, MCIERR_INVALID_FILE},
    // The byte rate is only a hint; nothing reads it.
    {"ByteRateZero", [] { return With32(Canonical(), kByteRateAt, 0); }, kDecoded},
    {"ByteRateMax", [] { return With32(Canonical(), kByteRateAt, 0xFFFFFFFFu); }, kDecoded},
    {"FormatChunkLengthZero", [] { return With32(Canonical(), kFormatChunkAt + 4, 0); },
     MCIERR_INVALID_FILE},
    {"DataLengthZero", [] { return With32(Canonical(), kDataSizeAt, 0); }, MCIERR_INVALID_FILE},
    {"DataLengthMax", [] { return With32(Canonical(), kDataSizeAt, 0xFFFFFFFFu); }, kDecoded},
    {"RiffSizeMax", [] { return With32(Canonical(), kRiffSizeAt, 0xFFFFFFFFu); }, kDecoded},
    // SDL also takes a file that starts at "WAVE"; the layer does not.
    {"NoRiffHeader",
     [] {
         Bytes wav = Canonical();
         return Bytes(wav.begin() + 8, wav.end());
     },
     MCIERR_INVALID_FILE},
    {"UnreadableChunkName", [] { return WithTag(Canonical(), kDataChunkAt, "d\x01t\x7f"); },
     MCIERR_INVALID_FILE},
    // Block alignments that are no whole frame: SDL would read past its
    // samples.
    {"BlockAlignOneFor24Bit",
     [] { return With16(Layout(1, 2, 44100, 24), kBlockAlignAt, 1); }, MCIERR_INVALID_FILE},
    {"BlockAlignShortByOne", [] { return With16(Canonical(), kBlockAlignAt, 3); },
     MCIERR_INVALID_FILE},
};

class WavFileTest : public MediaTest, public ::testing::WithParamInterface<WavCase> {};

TEST_P(WavFileTest, IsPlayedOrRefused)
{
    WriteFile(kSoundtrackFile, GetParam().make());
    EXPECT_EQ(SettledAnswer(kSoundtrackCommand), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, WavFileTest, ::testing::ValuesIn(kWavCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first command checks the header at once, as Windows' open does, and
// does not wait for the samples: a file whose header passes answers 0 while
// it is read, and a file SDL then cannot decode answers MCIERR_INVALID_FILE
// from the next command on. Here SDL finds too few bytes for an IMA ADPCM
// block's header, which the layer leaves to it.
TEST_F(MediaTest, FileBeingReadIsAcceptedAtOnce)
{
    WriteFile(kSoundtrackFile, With16(Canonical(), kChannelsAt, 0));
    EXPECT_EQ(mciSendStringA(kSoundtrackCommand, nullptr, 0, nullptr), MCIERR_INVALID_FILE);
    Bytes adpcm = MakeWav(WavLayout{0x11, 1, 22050, 4}, Bytes(3, 0));
    PutLe16(adpcm, kBlockAlignAt, 256);
    WriteFile("short.wav", adpcm);
    EXPECT_EQ(mciSendStringA("play short.wav", nullptr, 0, nullptr), 0u);
    FinishMediaWork();
    EXPECT_EQ(mciSendStringA("play short.wav", nullptr, 0, nullptr), MCIERR_INVALID_FILE);
}

// A sound longer than the layer holds is refused from its header, without
// reading it: here 3 GB of (sparse) samples, and a header claiming 4 GB
// over them.
TEST_F(MediaTest, SoundOverTheLimitIsRefusedUnread)
{
    for (std::uint32_t claim : {0xC0000000u, 0xFFFFFFF0u}) {
        SCOPED_TRACE(claim);
        Bytes header = Canonical();
        header.resize(kDataAt);
        PutLe32(header, kDataSizeAt, claim);
        PutLe32(header, kRiffSizeAt, claim + std::uint32_t(kDataAt - 8));
        WriteFile(kSoundtrackFile, header);
        ASSERT_EQ(truncate(kSoundtrackFile, off_t(kDataAt) + 0xC0000000LL), 0);
        EXPECT_EQ(SettledAnswer(kSoundtrackCommand), MCIERR_INVALID_FILE);
    }
    // Five minutes at 48 kHz, whose conversion SDL sizes at four times the
    // sound, plays (here: no device, so it is decoded).
    Bytes header = MakeWav(WavLayout{1, 2, 48000, 16}, Bytes{});
    PutLe32(header, kDataSizeAt, 48000 * 4 * 300);
    PutLe32(header, kRiffSizeAt, 48000 * 4 * 300 + std::uint32_t(kDataAt - 8));
    WriteFile(kSoundtrackFile, header);
    ASSERT_EQ(truncate(kSoundtrackFile, off_t(kDataAt) + 48000 * 4 * 300), 0);
    EXPECT_EQ(SettledAnswer(kSoundtrackCommand), kDecoded);
}

// Random damage to a valid file, each under a new name so it is looked at
// at once: always one of the two answers, never a crash or a leak.
TEST_F(MediaTest, DamagedFilesAreRefusedCleanly)
{
    const Bytes original = NoiseWav(441, 13);
    const std::uint32_t extremes[] = {0, 1, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0xFFFFu};
    std::uint32_t state = 99;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    int refused = 0;
    for (int round = 0; round < 600; ++round) {
        Bytes wav = original;
        switch (round % 3) {
        case 0:
            for (int flips = 1 + int(next() % 4); flips > 0; --flips) {
                wav[next() % 64] = std::uint8_t(next());
            }
            break;
        case 1:
            PutLe32(wav, 4 + 2 * (next() % 20), extremes[next() % std::size(extremes)]);
            break;
        default:
            wav.resize(next() % wav.size());
            break;
        }
        std::string name = "damaged" + std::to_string(round) + ".wav";
        WriteFile(name, wav);
        MCIERROR result = SettledAnswer(("play " + name).c_str());
        ASSERT_TRUE(result == MCIERR_INVALID_FILE || result == kDecoded)
            << "round " << round << " gave " << result;
        refused += result == MCIERR_INVALID_FILE;
    }
    // Most damage must be caught; a file that still decodes is fine.
    EXPECT_GT(refused, 200);
}

} // namespace
