/*
 * Moves and fills bytes either on the calling thread or in pieces shared among OpenMP threads. A
 * copy goes parallel only if it is large and its source and destination spans are disjoint, since
 * its pieces run in no fixed order. Both parallel paths number their pieces and let PieceOf turn a
 * number into a byte range.
 */
#include "CopyEngine.h"

#include <algorithm>
#include <cstring>

namespace orvacpu {
namespace {

constexpr std::size_t kParallelBytes = std::size_t{1} << 20;
// Wide rows are cut into pieces of about this size, so that a few wide rows still spread over
// all threads.
constexpr std::size_t kPiece = std::size_t{256} << 10;

// The last row counts without its padding: pitch 100, width 60 and height 3 span 260 bytes. Height
// must not be 0, or the subtraction wraps.
std::size_t Span(std::size_t pitch, std::size_t width, std::size_t height) {
    return (height - 1) * pitch + width;
}

bool Overlap(const char* a, std::size_t aBytes, const char* b, std::size_t bBytes) {
    return a < b + bBytes && b < a + aBytes;
}

// Piece p of a row cut into count pieces: [*begin, *end).
void PieceOf(std::size_t width, std::size_t count, std::size_t p, std::size_t* begin,
             std::size_t* end) {
    // The last piece takes the remainder: width 10 in 3 pieces gives [0, 3), [3, 6) and [6, 10).
    const std::size_t length = width / count;
    *begin = p * length;
    *end = p + 1 == count ? width : *begin + length;
}

}  // namespace

void CopyRows(char* dst, std::size_t dpitch, const char* src, std::size_t spitch, std::size_t width,
              std::size_t height) {
    if (width == 0 || height == 0) return;
    if (width * height < kParallelBytes ||
        Overlap(dst, Span(dpitch, width, height), src, Span(spitch, width, height))) {
        for (std::size_t i = 0; i < height; ++i)
            std::memmove(dst + i * dpitch, src + i * spitch, width);
        return;
    }
    // A row below 256 KiB stays whole; one of 600 KiB becomes two pieces of 300 KiB.
    const std::size_t perRow = std::max<std::size_t>(1, width / kPiece);
    const long long pieces = static_cast<long long>(height) * static_cast<long long>(perRow);
#pragma omp parallel for schedule(static)
    for (long long p = 0; p < pieces; ++p) {
        // Pieces are numbered row by row: with 2 per row, piece 5 is the second piece of row 2.
        const std::size_t row = static_cast<std::size_t>(p) / perRow;
        std::size_t begin = 0, end = 0;
        PieceOf(width, perRow, static_cast<std::size_t>(p) % perRow, &begin, &end);
        std::memcpy(dst + row * dpitch + begin, src + row * spitch + begin, end - begin);
    }
}

void FillBytes(char* dst, unsigned char value, std::size_t bytes) {
    if (bytes < kParallelBytes) {
        std::memset(dst, value, bytes);
        return;
    }
    // At least 4 here, since smaller fills have returned above, so PieceOf never divides by zero.
    const std::size_t count = bytes / kPiece;
    const auto pieces = static_cast<long long>(count);
#pragma omp parallel for schedule(static)
    for (long long p = 0; p < pieces; ++p) {
        std::size_t begin = 0, end = 0;
        PieceOf(bytes, count, static_cast<std::size_t>(p), &begin, &end);
        std::memset(dst + begin, value, end - begin);
    }
}

}  // namespace orvacpu
