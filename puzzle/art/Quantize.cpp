/*
 * Turns a full-colour picture into an 8-bit indexed one. Pixels are first counted into a
 * histogram, so the costly steps work on distinct colours weighted by their counts. Splitting
 * boxes of colours gives a starting palette, six rounds of reassigning and averaging improve it,
 * and a final lookup maps each pixel to its entry. A picture with 256 colours or fewer keeps them
 * exactly, because splitting goes on until each box holds one colour.
 */
#include "Quantize.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace art {

namespace {

struct Entry {
    std::array<int, 3> rgb;
    std::int64_t count;
};

using Box = std::vector<Entry>;

int Range(const Box& box, int axis) {
    int lo = 255, hi = 0;
    for (const Entry& e : box) {
        lo = std::min(lo, e.rgb[axis]);
        hi = std::max(hi, e.rgb[axis]);
    }
    return hi - lo;
}

std::int64_t Weight(const Box& box) {
    std::int64_t sum = 0;
    for (const Entry& e : box) sum += e.count;
    return sum;
}

// Averages by pixel count, so a common colour pulls harder than a rare one. The box must not be
// empty, since the count is the divisor.
std::array<double, 3> Mean(const Box& box) {
    std::array<double, 3> sum{};
    double n = 0;
    for (const Entry& e : box) {
        for (int c = 0; c < 3; ++c) sum[c] += double(e.rgb[c]) * double(e.count);
        n += double(e.count);
    }
    for (double& s : sum) s /= n;
    return sum;
}

// Green counts most and blue least toward how different two colours look.
double Distance(const std::array<int, 3>& a, const std::array<double, 3>& b) {
    const double dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

} // namespace

QImage ToIndexed256(const QImage& picture) {
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    std::unordered_map<QRgb, std::int64_t> histogram;
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        // Forcing the top byte to 0xff gives equal colours equal keys and matches what qRgb builds
        // for the index below.
        for (int x = 0; x < source.width(); ++x) ++histogram[line[x] | 0xff000000u];
    }
    Box all;
    all.reserve(histogram.size());
    for (const auto& [rgb, count] : histogram)
        all.push_back({{qRed(rgb), qGreen(rgb), qBlue(rgb)}, count});

    // Median cut: split the box whose widest side, weighted by its pixels, is greatest.
    std::vector<Box> boxes{std::move(all)};
    while (boxes.size() < 256) {
        std::size_t best = boxes.size();
        double bestScore = 0;
        int bestAxis = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2) continue;
            for (int axis = 0; axis < 3; ++axis) {
                const double score = double(Range(boxes[i], axis)) * double(Weight(boxes[i]));
                if (score > bestScore) {
                    bestScore = score;
                    best = i;
                    bestAxis = axis;
                }
            }
        }
        // No box won, so each is down to a single colour and nothing is left to split.
        if (best == boxes.size()) break;
        Box& box = boxes[best];
        std::sort(box.begin(), box.end(), [&](const Entry& a, const Entry& b) {
            return a.rgb[bestAxis] < b.rgb[bestAxis];
        });
        const std::int64_t half = Weight(box) / 2;
        std::int64_t running = 0;
        // Both halves must be non-empty, so cut stays between 1 and size - 1. Counts 1, 5, 1, 1
        // give half = 4; running reaches 6 at cut = 2, so two colours stay. With 1, 1, 10 the loop
        // runs out at cut = 2 and the last colour goes alone.
        std::size_t cut = 1;
        for (; cut < box.size() - 1; ++cut) {
            running += box[cut - 1].count;
            if (running >= half) break;
        }
        Box upper(box.begin() + std::ptrdiff_t(cut), box.end());
        box.resize(cut);
        // This may reallocate boxes and leave the reference box dangling, so it has to come last.
        boxes.push_back(std::move(upper));
    }

    std::vector<std::array<double, 3>> palette;
    for (const Box& box : boxes) palette.push_back(Mean(box));

    // Refinement: every colour goes to its nearest palette entry, every entry moves to the
    // mean of its colours.
    std::vector<Entry> colours;
    for (const Box& box : boxes) colours.insert(colours.end(), box.begin(), box.end());
    // Runs parallel to colours: nearest[i] is the palette position for colours[i]. Ties go to the
    // lower position.
    std::vector<std::size_t> nearest(colours.size());
    auto assign = [&] {
        for (std::size_t i = 0; i < colours.size(); ++i) {
            std::size_t best = 0;
            double bestDistance = Distance(colours[i].rgb, palette[0]);
            for (std::size_t p = 1; p < palette.size(); ++p) {
                const double d = Distance(colours[i].rgb, palette[p]);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = p;
                }
            }
            nearest[i] = best;
        }
    };
    for (int round = 0; round < 6; ++round) {
        assign();
        std::vector<Box> members(palette.size());
        for (std::size_t i = 0; i < colours.size(); ++i) members[nearest[i]].push_back(colours[i]);
        // An entry that attracted no colours keeps its place, as Mean would divide by zero.
        for (std::size_t p = 0; p < palette.size(); ++p)
            if (!members[p].empty()) palette[p] = Mean(members[p]);
    }
    // The last round moved the palette after assigning, so the assignments are brought up to date
    // once more.
    assign();

    QList<QRgb> table;
    for (const auto& c : palette)
        table.push_back(qRgb(int(c[0] + 0.5), int(c[1] + 0.5), int(c[2] + 0.5)));
    std::unordered_map<QRgb, int> index;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto& rgb = colours[i].rgb;
        index[qRgb(rgb[0], rgb[1], rgb[2])] = int(nearest[i]);
    }

    QImage out(source.size(), QImage::Format_Indexed8);
    out.setColorTable(table);
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* target = out.scanLine(y);
        // Every pixel's colour was entered in the index, so at() finds it, and with at most 256
        // entries the position fits in a byte.
        for (int x = 0; x < source.width(); ++x) target[x] = uchar(index.at(line[x] | 0xff000000u));
    }
    return out;
}

} // namespace art
