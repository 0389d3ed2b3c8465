#include "app/resample.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace zorvanta::app {
namespace {

// The source pixels under one new pixel along one axis, with their overlaps. Lengths count in
// units where a source pixel is `to` long and a new pixel `from` long, so that they stay whole.
struct Span {
    int first = 0;
    std::vector<std::uint64_t> weights;
};

std::vector<Span> Spans(int from, int to) {
    std::vector<Span> spans(static_cast<std::size_t>(to));
    for (int d = 0; d < to; ++d) {
        const std::int64_t begin = std::int64_t{d} * from;
        const std::int64_t end = begin + from;
        Span& span = spans[static_cast<std::size_t>(d)];
        span.first = static_cast<int>(begin / to);
        const int last = static_cast<int>((end - 1) / to);
        for (int s = span.first; s <= last; ++s) {
            const std::int64_t overlap =
                std::min(end, std::int64_t{s + 1} * to) - std::max(begin, std::int64_t{s} * to);
            span.weights.push_back(static_cast<std::uint64_t>(overlap));
        }
    }
    return spans;
}

constexpr std::uint32_t kColour = 0x00FFFFFF;

}  // namespace

Pixels Resample(const Pixels& source, int width, int height, std::optional<std::uint32_t> key) {
    if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0 ||
        source.values.size() != static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height))
        return {};
    const std::vector<Span> columns = Spans(source.width, width);
    const std::vector<Span> rows = Spans(source.height, height);
    const bool keyed = key.has_value();
    const std::uint32_t keyColour = key.value_or(0) & kColour;

    Pixels out{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        const Span& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const Span& column = columns[static_cast<std::size_t>(x)];
            // [0]: drawn pixels, [1]: keyed ones; each byte's weighted sum and the weight.
            std::array<std::array<std::uint64_t, 4>, 2> sums{};
            std::array<std::uint64_t, 2> weights{};
            for (std::size_t j = 0; j < row.weights.size(); ++j) {
                const std::size_t line = static_cast<std::size_t>(row.first + static_cast<int>(j)) * source.width;
                for (std::size_t i = 0; i < column.weights.size(); ++i) {
                    const std::uint32_t p = source.values[line + static_cast<std::size_t>(column.first) + i];
                    const std::uint64_t w = row.weights[j] * column.weights[i];
                    const int kind = keyed && (p & kColour) == keyColour ? 1 : 0;
                    weights[kind] += w;
                    for (int b = 0; b < 4; ++b) sums[kind][b] += ((p >> (8 * b)) & 0xFF) * w;
                }
            }
            const int kind = weights[1] * 2 > weights[0] + weights[1] ? 1 : 0;
            std::uint32_t p = 0;
            for (int b = 0; b < 4; ++b)
                p |= static_cast<std::uint32_t>((sums[kind][b] + weights[kind] / 2) / weights[kind]) << (8 * b);
            // Drawn colours next to the key can round onto it; one step of blue keeps them drawn.
            if (kind == 0 && keyed && (p & kColour) == keyColour) p ^= 1;
            out.values[static_cast<std::size_t>(y) * width + x] = p;
        }
    }
    return out;
}

}  // namespace zorvanta::app
