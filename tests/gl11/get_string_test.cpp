// glGetString: the subset's strings while a context is current (a drawing
// end installed), and null, with OpenGL's errors, everywhere else.
#include "gl11_pipeline.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

int drawn = 0;

void IgnoreClear(bool, bool) {}

void CountPrimitive(const Gl11Primitive&)
{
    ++drawn;
}

const Gl11Output kCountingOutput = {IgnoreClear, CountPrimitive};

// A current context for as long as it lives, in a new context's state.
class CurrentContext {
public:
    CurrentContext()
    {
        ResetGl11State();
        SetGl11Output(&kCountingOutput);
        drawn = 0;
    }
    ~CurrentContext() { SetGl11Output(nullptr); }
};

const char* Text(GLenum name)
{
    return reinterpret_cast<const char*>(glGetString(name));
}

const GLenum kNames[] = {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_EXTENSIONS};

} // namespace

TEST(Gl11GetString, EachNameAnswersWhileCurrentAndKeepsItsString)
{
    CurrentContext current;
    for (GLenum name : kNames) {
        const char* first = Text(name);
        ASSERT_NE(first, nullptr) << std::hex << name;
        EXPECT_EQ(Text(name), first) << "the string lives on";
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << std::hex << name;
    }
    EXPECT_STRNE(Text(GL_VENDOR), "");
    EXPECT_STRNE(Text(GL_RENDERER), "");
    EXPECT_STREQ(Text(GL_EXTENSIONS), "");
    // OpenGL's form: the major and minor number first, then a space before
    // anything the implementation adds.
    const char* version = Text(GL_VERSION);
    EXPECT_EQ(std::strncmp(version, "1.1", 3), 0) << version;
    EXPECT_TRUE(version[3] == '\0' || version[3] == ' ') << version;
}

TEST(Gl11GetString, NullWithoutACurrentContextAndNoError)
{
    SetGl11Output(nullptr);
    for (GLenum name : kNames) {
        EXPECT_EQ(glGetString(name), nullptr) << std::hex << name;
    }
    EXPECT_EQ(glGetString(0x1234), nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    {
        CurrentContext current;
        EXPECT_NE(glGetString(GL_VERSION), nullptr);
    }
    EXPECT_EQ(glGetString(GL_VERSION), nullptr) << "released again";
}

TEST(Gl11GetString, OtherNamesAreInvalidEnums)
{
    CurrentContext current;
    // Next to the names, and values the subset knows for other calls.
    const GLenum kOthers[] = {0, 0x1EFF, 0x1F04, GL_LIGHTING, GL_MODELVIEW, GL_POSITION};
    for (GLenum name : kOthers) {
        EXPECT_EQ(glGetString(name), nullptr) << std::hex << name;
        EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM)) << std::hex << name;
    }
}

TEST(Gl11GetString, InsideAPrimitiveIsAnInvalidOperationThatLeavesThePrimitive)
{
    CurrentContext current;
    glBegin(GL_POINTS);
    glVertex3d(0.0, 0.0, 0.0);
    EXPECT_EQ(glGetString(GL_VERSION), nullptr);
    glVertex3d(0.5, 0.5, 0.0);
    glEnd();
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION));
    EXPECT_EQ(drawn, 1);
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
