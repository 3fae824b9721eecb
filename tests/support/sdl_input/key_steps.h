// Key scripts: "50:q,90:aw" types q after the swap of frame 50, then a and w
// after frame 90. The preloads and the recorders read them from their
// settings into fixed arrays, without allocating: they may be read by a
// constructor that runs before any C++ object is.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>

// What a script may hold beyond its "frame:characters" steps.
enum class KeyStepRule {
    kAnyStep,           // a frame 0 or a step without characters is read too
    kFrameAndCharacters // every step names a frame from 1 and some characters
};

inline unsigned long ReadFrameNumber(const char* text, char** end, unsigned long*)
{
    return std::strtoul(text, end, 10);
}

inline unsigned long long ReadFrameNumber(const char* text, char** end, unsigned long long*)
{
    return std::strtoull(text, end, 10);
}

// `text` into `steps` (Step: a frame number and a characters array, which
// sets how many characters a step may have), counted in `count`; false when
// the text is malformed or holds more than `steps` can (the steps read so
// far stay counted).
template <typename Step, int kMaxSteps>
bool ParseKeySteps(const char* text, KeyStepRule rule, Step (&steps)[kMaxSteps], int& count)
{
    constexpr std::size_t kMaxCharacters = sizeof(steps[0].characters) - 1;
    const bool strict = rule == KeyStepRule::kFrameAndCharacters;
    while (*text) {
        char* end = nullptr;
        auto frame = ReadFrameNumber(text, &end, &steps[0].frame);
        if (end == text || *end != ':' || (strict && frame == 0)) {
            return false;
        }
        text = end + 1;
        std::size_t length = std::strcspn(text, ",");
        if (count == kMaxSteps || (strict && length == 0) || length > kMaxCharacters) {
            return false;
        }
        Step& step = steps[count++];
        step.frame = frame;
        std::memcpy(step.characters, text, length);
        step.characters[length] = '\0';
        text += length;
        if (*text == ',') {
            ++text;
        }
    }
    return true;
}
