#include "soundtrack_input.h"

#include "media.h"

#include <cstdio>
#include <sys/stat.h>

namespace {

constexpr const char* kCommand = "play holwen/YlventoRainM2.WAV";
constexpr const char* kFile = "holwen/YlventoRainM2.WAV";

bool WriteInput(const std::uint8_t* data, std::size_t size)
{
    mkdir("holwen", 0755);
    std::FILE* file = std::fopen(kFile, "wb");
    if (file == nullptr) {
        return false;
    }
    bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

} // namespace

unsigned PlaySoundtrackInput(const std::uint8_t* data, std::size_t size)
{
    if (!WriteInput(data, size)) {
        std::perror(kFile);
        return MCIERR_FILE_NOT_FOUND;
    }
    // The first command starts the reading, the next one after it ends
    // gives what the file held, and a third is the frame after that.
    mciSendStringA(kCommand, nullptr, 0, nullptr);
    FinishMediaWork();
    MCIERROR answer = mciSendStringA(kCommand, nullptr, 0, nullptr);
    FinishMediaWork();
    mciSendStringA(kCommand, nullptr, 0, nullptr);
    ShutDownMedia();
    std::remove(kFile);
    return answer;
}
