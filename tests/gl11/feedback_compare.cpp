/*
 * Compares the pieces our subset drew with those Mesa returned through feedback, walking both
 * lists once in drawing order. Each of our unclipped pieces is looked for from the first Mesa
 * piece not yet used, and the search may skip further ahead only when clipped pieces of ours came
 * in between. A pair found by position is then checked vertex by vertex against the caller's
 * tolerances. Differences become test failures, and the counts and worst deviations are returned
 * in a Comparison that ReportComparison can print.
 */
#include "feedback_compare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// Pieces are lined up by position first, loosely, then compared strictly;
// a clipped triangle can come back from Mesa as several pieces.
const double kAlignPixels = 0.5;
// How many pieces of Mesa's one clipped piece of ours may account for; it bounds both the search
// ahead and what may be left over at the end.
const int kPiecesPerClipped = 8;
const int kDescribedFailures = 10;

// The larger of the x and y offsets, in pixels. Depth is left out, so a piece with a wrong depth
// is still paired and then reported as different instead of missing.
double Distance2d(const WindowVertex& a, const WindowVertex& b)
{
    return std::fmax(std::fabs(a.window[0] - b.window[0]), std::fabs(a.window[1] - b.window[1]));
}

// For each of our vertices, the index of Mesa's vertex at the same place:
// in order for points and segments; for a triangle the nearest corner, as
// Mesa may start it at another one. Empty when the pieces differ.
std::vector<int> Pairing(const SubsetPiece& ours, const FeedbackPrimitive& mesa)
{
    std::vector<int> pairs;
    if (ours.kind != mesa.kind || ours.vertices.size() != mesa.vertices.size()) {
        return pairs;
    }
    for (std::size_t i = 0; i < ours.vertices.size(); ++i) {
        // Starts from the same index, which is final for points and segments; a triangle moves on
        // only to a strictly nearer corner, so ties keep the earlier choice.
        int found = static_cast<int>(i);
        if (ours.kind == kFeedbackPolygon) {
            for (std::size_t j = 0; j < mesa.vertices.size(); ++j) {
                if (Distance2d(ours.vertices[i], mesa.vertices[j]) <
                    Distance2d(ours.vertices[i], mesa.vertices[found])) {
                    found = static_cast<int>(j);
                }
            }
        }
        // One vertex without a partner within half a pixel rejects the whole piece, and the caller
        // then tries Mesa's next one.
        if (Distance2d(ours.vertices[i], mesa.vertices[found]) > kAlignPixels) {
            return std::vector<int>();
        }
        pairs.push_back(found);
    }
    return pairs;
}

double ColourDifference(const WindowVertex& a, const WindowVertex& b)
{
    double worst = 0.0;
    for (int c = 0; c < 4; ++c) {
        worst = std::fmax(worst, std::fabs(a.colour[c] - b.colour[c]));
    }
    return worst;
}

std::string Describe(const WindowVertex& v)
{
    std::ostringstream out;
    // Nine significant digits tell any two single-precision values apart, so a tiny difference
    // still shows in the message.
    out.precision(9);
    out << "(" << v.window[0] << ", " << v.window[1] << ", " << v.window[2] << ") rgba ("
        << v.colour[0] << ", " << v.colour[1] << ", " << v.colour[2] << ", " << v.colour[3] << ")";
    return out.str();
}

} // namespace

Comparison ComparePieces(const std::vector<SubsetPiece>& ours,
                         const std::vector<FeedbackPrimitive>& mesa, const Tolerances& tolerances,
                         const char* what)
{
    Comparison result;
    int failures = 0;
    // The first Mesa piece not yet matched or passed over; it only moves forward, which relies on
    // both lists being in drawing order.
    std::size_t next = 0;
    int clippedSinceMatch = 0;
    for (std::size_t k = 0; k < ours.size(); ++k) {
        const SubsetPiece& piece = ours[k];
        // Clipped pieces are not compared, only counted, as Mesa may have returned several pieces
        // for one or none at all.
        if (!piece.inside) {
            ++result.clippedPieces;
            ++clippedSinceMatch;
            continue;
        }
        // With next at 10 and two clipped pieces since the last match, pieces 10 to 26 are tried;
        // with none clipped, only piece 10 is, so a missing piece cannot be hidden by a later
        // lookalike.
        std::size_t limit = next + static_cast<std::size_t>(clippedSinceMatch) * kPiecesPerClipped;
        std::size_t at = next;
        std::vector<int> pairs;
        for (; at < mesa.size() && at <= limit; ++at) {
            pairs = Pairing(piece, mesa[at]);
            if (!pairs.empty()) {
                break;
            }
        }
        // Nothing fitted, or Mesa's list had run out. next and clippedSinceMatch stay as they are,
        // so our following piece is looked for from the same place. One mismatch can therefore
        // bring many more, which is why only the first ten failures are described.
        if (pairs.empty()) {
            if (failures++ < kDescribedFailures) {
                ADD_FAILURE() << what << ": piece " << k << " (first vertex "
                              << Describe(piece.vertices[0]) << ") not found in Mesa's feedback"
                              << " at or after its piece " << next;
            }
            continue;
        }
        // The Mesa pieces passed over on the way to the match are put down to our clipped ones.
        result.unmatchedMesa += static_cast<int>(at - next);
        next = at + 1;
        clippedSinceMatch = 0;
        ++result.comparedPieces;
        result.thinTriangles += piece.faceUndecided ? 1 : 0;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const WindowVertex& a = piece.vertices[i];
            const WindowVertex& b = mesa[at].vertices[pairs[i]];
            double window = Distance2d(a, b);
            double depth = std::fabs(a.window[2] - b.window[2]);
            double colour = ColourDifference(a, b);
            // For a triangle too thin to tell its face either colour is accepted, so the nearer
            // one counts. otherFace runs parallel to vertices.
            if (piece.faceUndecided) {
                colour = std::fmin(colour, ColourDifference(piece.otherFace[i], b));
            }
            // Taken before the tolerances are applied, so the worst values include vertices that
            // fail.
            result.worstWindow = std::fmax(result.worstWindow, window);
            result.worstDepth = std::fmax(result.worstDepth, depth);
            result.worstColour = std::fmax(result.worstColour, colour);
            ++result.comparedVertices;
            bool same = window <= tolerances.window && depth <= tolerances.depth &&
                        colour <= tolerances.colour;
            // failures goes up once for each differing vertex, described or not, and above once
            // for each missing piece.
            if (!same && failures++ < kDescribedFailures) {
                ADD_FAILURE() << what << ": piece " << k << ", vertex " << i << ": ours "
                              << Describe(a) << ", Mesa's " << Describe(b);
            }
        }
    }
    // What Mesa drew after our last unclipped piece may only come from
    // clipped ones.
    std::size_t rest = mesa.size() - std::min(next, mesa.size());
    // With no clipped piece after the last match the bound is 0, so a single extra piece from Mesa
    // fails the test.
    EXPECT_LE(rest, static_cast<std::size_t>(clippedSinceMatch) * kPiecesPerClipped)
        << what << ": Mesa drew " << rest << " pieces after our last unclipped one";
    result.unmatchedMesa += static_cast<int>(rest);
    EXPECT_LE(failures, 0) << what << ": " << failures << " pieces missing or different";
    return result;
}

// Call it from within a running test, to which RecordProperty attaches the values. std::to_string
// keeps six decimals, so a deviation below about 5e-7 is recorded as 0.000000 while the printed
// line still shows it.
void ReportComparison(const Comparison& c, const char* what)
{
    std::printf("%s: %d pieces (%d vertices) compared, %d of ours clipped, %d of Mesa's next to "
                "clipped ones, %d too thin to tell their face; worst window xy %.3g px, depth %.3g, "
                "colour %.3g\n",
                what, c.comparedPieces, c.comparedVertices, c.clippedPieces, c.unmatchedMesa,
                c.thinTriangles,
                c.worstWindow, c.worstDepth, c.worstColour);
    ::testing::Test::RecordProperty("compared_vertices", c.comparedVertices);
    ::testing::Test::RecordProperty("worst_window_px", std::to_string(c.worstWindow));
    ::testing::Test::RecordProperty("worst_colour", std::to_string(c.worstColour));
}
