// No audio device, and the once-a-second second look at what failed. The
// clock read is SDL's own, the one the command uses.
#include "media_test_support.h"

#include "media_command.h"

#include <SDL.h>

#include <functional>

namespace {

constexpr const char* kSoundtrack = "play holwen/YlventoRainM2.WAV";
constexpr const char* kSoundtrackFile = "holwen/YlventoRainM2.WAV";

class NoDeviceTest : public MediaTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoDeviceTest, GivesDeviceUnavailableEveryTime)
{
    WriteFile(kSoundtrackFile, NoiseWav(441, 31));
    UseAudioDriver(GetParam());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mciSendStringA(kSoundtrack, nullptr, 0, nullptr), kMciErrorDeviceUnavailable);
    }
}

// "dummy" opens but plays into nothing, so it counts as no device.
INSTANTIATE_TEST_SUITE_P(Drivers, NoDeviceTest, ::testing::Values("dummy", kNoSuchAudioDriver),
                         [](const auto& info) {
                             return std::string(info.param[0] == 'd' ? "Dummy" : "Unknown");
                         });

// Calls the command until it answers something other than before, at most
// 6 s; gives the answer and how long after start it came.
MCIERROR WaitForAnotherAnswer(MCIERROR before, Uint64 start, Uint64* answeredAt)
{
    MCIERROR answer = before;
    while (answer == before && SDL_GetTicks64() - start < 6000) {
        SDL_Delay(1);
        answer = mciSendStringA(kSoundtrack, nullptr, 0, nullptr);
    }
    *answeredAt = SDL_GetTicks64() - start;
    return answer;
}

// How the device is missing at first, and how it comes to be there.
struct DeviceCase {
    const char* name;
    const char* driverAtFirst;
    bool outputAtFirstIsDirectory; // the disk driver starts but cannot open it
};

const DeviceCase kDeviceCases[] = {
    {"DriverUnknownThenKnown", kNoSuchAudioDriver, false},
    {"DeviceWouldNotOpenThenOpens", "disk", true},
};

class DeviceRetryTest : public MediaTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceRetryTest, IsNoticedAfterASecondNotAtTheNextCall)
{
    WriteFile(kSoundtrackFile, NoiseWav(441, 32));
    setenv("SDL_DISKAUDIOFILE", GetParam().outputAtFirstIsDirectory ? workDir.c_str() : "", 1);
    UseAudioDriver(GetParam().driverAtFirst);
    Uint64 start = SDL_GetTicks64();
    ASSERT_EQ(mciSendStringA(kSoundtrack, nullptr, 0, nullptr), kMciErrorDeviceUnavailable);
    setenv("SDL_DISKAUDIOFILE", diskOutput.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    EXPECT_EQ(mciSendStringA(kSoundtrack, nullptr, 0, nullptr), kMciErrorDeviceUnavailable);
    Uint64 answeredAt = 0;
    EXPECT_EQ(WaitForAnotherAnswer(kMciErrorDeviceUnavailable, start, &answeredAt), 0u);
    EXPECT_GE(answeredAt, kMediaRetryMs);
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceRetryTest, ::testing::ValuesIn(kDeviceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaTest, DeviceRetriesSpreadOutWhileItStaysMissing)
{
    WriteFile(kSoundtrackFile, NoiseWav(441, 35));
    Uint64 start = SDL_GetTicks64();
    // The first attempt, and the retry a second later, both fail.
    while (SDL_GetTicks64() - start < kMediaRetryMs + 200) {
        ASSERT_EQ(mciSendStringA(kSoundtrack, nullptr, 0, nullptr), kMciErrorDeviceUnavailable);
        SDL_Delay(1);
    }
    setenv("SDL_DISKAUDIOFILE", diskOutput.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // The next retry waits twice as long as the first.
    Uint64 answeredAt = 0;
    EXPECT_EQ(WaitForAnotherAnswer(kMciErrorDeviceUnavailable, start, &answeredAt), 0u);
    EXPECT_GE(answeredAt, 3 * kMediaRetryMs);
}

struct RepairCase {
    const char* name;
    std::function<void()> breakIt;
    MCIERROR whileBroken;
};

const RepairCase kRepairCases[] = {
    {"MissingFileAppears", [] { WriteFile("holwen/other.wav", NoiseWav(441, 33)); },
     kMciErrorFileNotFound},
    {"MissingDirectoryAppears", [] {}, kMciErrorFileNotFound},
    {"BrokenFileIsRepaired", [] { WriteFile(kSoundtrackFile, Bytes{'R', 'I', 'F', 'F'}); },
     kMciErrorInvalidFile},
};

class FileRetryTest : public MediaTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(FileRetryTest, IsNoticedAfterASecondNotAtTheNextCall)
{
    GetParam().breakIt();
    Uint64 start = SDL_GetTicks64();
    ASSERT_EQ(mciSendStringA(kSoundtrack, nullptr, 0, nullptr), GetParam().whileBroken);
    WriteFile(kSoundtrackFile, NoiseWav(441, 34));
    EXPECT_EQ(mciSendStringA(kSoundtrack, nullptr, 0, nullptr), GetParam().whileBroken);
    Uint64 answeredAt = 0;
    // No device in these tests: a file that was found and decoded says so.
    EXPECT_EQ(WaitForAnotherAnswer(GetParam().whileBroken, start, &answeredAt),
              kMciErrorDeviceUnavailable);
    EXPECT_GE(answeredAt, kMediaRetryMs);
}

INSTANTIATE_TEST_SUITE_P(Files, FileRetryTest, ::testing::ValuesIn(kRepairCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
