// Reads OpenGL's feedback buffer (see gl_feedback.h).
#include "gl_feedback.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

std::vector<FeedbackEntry> ReadFeedback(const float* buffer, int used, int valuesPerVertex)
{
    // Each entry is a token followed by its vertices, all stored as floats, and `at` moves past
    // whatever has been read.
    std::vector<FeedbackEntry> entries;
    int at = 0;
    while (at < used) {
        GLint token = static_cast<GLint>(buffer[at++]);
        FeedbackEntry entry;
        int count = 0;
        if (token == GL_POINT_TOKEN) {
            entry.shape = FeedbackShape::kPoint;
            count = 1;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            entry.shape = FeedbackShape::kLine;
            count = 2;
        } else if (token == GL_POLYGON_TOKEN) {
            entry.shape = FeedbackShape::kPolygon;
            // A polygon's vertex count is a value of its own behind the token. If the buffer ends
            // at the token, -1 makes the check below report it.
            count = at < used ? static_cast<int>(buffer[at++]) : -1;
        } else {
            ADD_FAILURE() << "unexpected feedback token " << token << " at " << at - 1;
            return entries;
        }
        // Checked before any vertex is read: a line of 3-value vertices at 1 needs 1 + 2 * 3 = 7
        // values, so used = 7 passes and 6 fails.
        if (count < 0 || at + count * valuesPerVertex > used) {
            ADD_FAILURE() << "feedback entry at " << at << " runs past the " << used
                          << " values written";
            return entries;
        }
        for (int v = 0; v < count; ++v, at += valuesPerVertex) {
            entry.vertices.emplace_back(buffer + at, buffer + at + valuesPerVertex);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}
