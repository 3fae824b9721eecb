// The start-up notice as the platform receives it: the caption, the text's
// Windows-1251 bytes, the icon and button, and no owner window.
#include "program_facts.h"
#include "startup_notice.h"
#include "scene_hooks.h"
#include "test_seam.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
    EXPECT_EQ(std::string(box.caption), kNoticeCaption);
    std::string expected = NoticeTextWindows1251();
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
