/*
 * Finds a program's facts by name and converts the notice's text from UTF-8 to Windows-1251.
 * Either function prints the reason and aborts the test binary when it cannot answer, so callers
 * have no error to check.
 */
#include "program_facts.h"

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

const ProgramFacts& FactsOf(const char* name)
{
    for (const ProgramFacts& facts : kProgramFacts) {
        if (std::strcmp(facts.name, name) == 0) {
            return facts;
        }
    }
    std::fprintf(stderr, "program_facts: no program called %s\n", name);
    std::abort();
}

std::string NoticeTextWindows1251()
{
    iconv_t converter = iconv_open("CP1251", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        std::perror("program_facts: iconv_open UTF-8 to CP1251");
        std::abort();
    }
    std::string in = kNoticeTextUtf8;
    std::string out(in.size(), '\0'); // never longer than its UTF-8
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    // iconv advances both pointers and lowers both counts, so outLeft ends as the unused tail of
    // `out`.
    std::size_t converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1)) {
        std::perror("program_facts: the notice's text is not Windows-1251");
        std::abort();
    }
    // A Cyrillic letter shrinks from two bytes to one: ten of them reserve 20 bytes, leave 10 over
    // and are cut to 10.
    out.resize(out.size() - outLeft);
    return out;
}
