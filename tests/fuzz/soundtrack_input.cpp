#include "soundtrack_input.h"

#include "media.h"
#include "program_facts.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

bool WriteInput(const std::uint8_t* data, std::size_t size)
{
    mkdir(std::string(kSoundtrackFolder).c_str(), 0755);
    std::FILE* file = std::fopen(kSoundtrackFile, "wb");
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
        std::perror(kSoundtrackFile);
        return MCIERR_FILE_NOT_FOUND;
    }
    // The first command starts the reading, the next one after it ends
    // gives what the file held, and a third is the frame after that.
    mciSendStringA(kSoundtrackCommand, nullptr, 0, nullptr);
    FinishMediaWork();
    MCIERROR answer = mciSendStringA(kSoundtrackCommand, nullptr, 0, nullptr);
    FinishMediaWork();
    mciSendStringA(kSoundtrackCommand, nullptr, 0, nullptr);
    ShutDownMedia();
    std::remove(kSoundtrackFile);
    return answer;
}
