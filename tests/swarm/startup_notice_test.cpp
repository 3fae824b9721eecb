// The start-up notice as the platform receives it: the caption, the text's
// Windows-1251 bytes, the icon and button, and no owner window.
#include "startup_notice.h"
#include "scene_hooks.h"
#include "test_seam.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

namespace {

const char kCaption[] = "Brannok SoftWare and Ylvento V1.1 Presend";
// As the user reads it; the spaces next to each line feed belong to it.
const char kTextUtf8[] = "Кликай Q-A - Менять обекты \n"
                         " Кликай  W-S - Скоростной фактор \n"
                         " Brannok Soft \n"
                         " www.brannok.example \n"
                         " Спасибо групе HOLWEN за песню";

std::string ToWindows1251(const std::string& utf8)
{
    iconv_t converter = iconv_open("CP1251", "UTF-8");
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
    std::string in = utf8;
    std::string out(in.size(), '\0');
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    EXPECT_NE(result, static_cast<std::size_t>(-1));
    iconv_close(converter);
    out.resize(out.size() - outLeft);
    return out;
}

class StartupNotice : public ::testing::Test {
protected:
    void SetUp() override { SeamCaptureMessageBoxes(true); }
    void TearDown() override { SeamCaptureMessageBoxes(false); }
};

void ExpectTheNotice(const CapturedMessageBox& box)
{
    EXPECT_EQ(box.count, 1);
    EXPECT_TRUE(box.ownerWasNull);
    EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONINFORMATION | MB_OK));
    EXPECT_EQ(std::string(box.caption), kCaption);
    std::string expected = ToWindows1251(kTextUtf8);
    EXPECT_EQ(expected.size(), 27u + 1 + 33 + 1 + 14 + 1 + 21 + 1 + 30);
    EXPECT_EQ(std::string(box.text), expected);
}

TEST_F(StartupNotice, ShowsTheRussianTextInWindows1251)
{
    ShowStartupNotice();
    ExpectTheNotice(SeamLastMessageBox());
}

TEST_F(StartupNotice, IsTheProgramsStartupStep)
{
    RunStartupStep();
    ExpectTheNotice(SeamLastMessageBox());
}

} // namespace
