// How much of a picture is lit: the pixels with a colour channel above a
// threshold, counted in an area of a buffer of pixel rows. Header-only, for
// the tests, their OpenGL context and the preloads alike.
#pragma once

#include <cstddef>

// A picture in memory: rows of pixels, `stride` bytes apart, each pixel
// `channels` bytes of which the first three (or all, when fewer) are its
// colour.
struct PixelRows {
    const unsigned char* first;  // the first row's first byte
    std::size_t stride;
    int channels;
};

// The pixels x0 <= x < x1, y0 <= y < y1, counted from the first row's first.
struct PixelArea {
    int x0, y0, x1, y1;
};

inline bool IsLit(const unsigned char* pixel, int channels, int threshold)
{
    int colours = channels < 3 ? channels : 3;
    for (int c = 0; c < colours; ++c) {
        if (pixel[c] > threshold) {
            return true;
        }
    }
    return false;
}

// The pixels in `area` with a colour channel above `threshold`.
inline long CountLit(const PixelRows& rows, const PixelArea& area, int threshold)
{
    long lit = 0;
    for (int y = area.y0; y < area.y1; ++y) {
        const unsigned char* row = rows.first + static_cast<std::size_t>(y) * rows.stride;
        for (int x = area.x0; x < area.x1; ++x) {
            lit += IsLit(row + static_cast<std::size_t>(x) * rows.channels, rows.channels,
                         threshold) ? 1 : 0;
        }
    }
    return lit;
}

// The share (0 to 1) of the area's pixels that are lit; 0 for an empty area.
inline double LitShareOf(const PixelRows& rows, const PixelArea& area, int threshold)
{
    double pixels = static_cast<double>(area.x1 - area.x0) * (area.y1 - area.y0);
    return pixels > 0 ? static_cast<double>(CountLit(rows, area, threshold)) / pixels : 0.0;
}
