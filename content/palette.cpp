/*
 * Turns true-colour pictures into indexed ones. buildPalette pools the pixels of a group of
 * pictures in a histogram of six bits per channel, cuts it into boxes and makes each box's mean
 * colour an entry; quantize then maps one picture onto such a table, and toImage expands the
 * result again. No state outlives a call. Indices are single bytes, so the table given to quantize
 * must hold between 1 and 256 entries.
 */
#include "palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace mkcd {

QImage IndexedImage::toImage() const {
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = palette[at(x, y)];
    }
    return img;
}

namespace {

// One histogram cell: all pixels whose channels agree in their top six bits. The sums keep the
// full 8-bit values, so a mean taken later is finer than the cell itself.
struct Bin {
    std::uint32_t key;
    std::uint64_t count;
    std::uint64_t r, g, b;
};

// The key packs red, green and blue from high to low, so axes 0, 1 and 2 need shifts of 12, 6 and
// 0.
int channel(const Bin& bin, int axis) {
    const int shift = 12 - axis * 6;
    return static_cast<int>((bin.key >> shift) & 63);
}

// A half-open range [begin, end) of the bins vector. Boxes never overlap, so sorting the bins
// inside one leaves the others valid.
struct Box {
    std::size_t begin, end;
    std::uint64_t population;
    int longestAxis;
    int range;
};

Box makeBox(std::vector<Bin>& bins, std::size_t begin, std::size_t end) {
    // A range of -1 lets the first axis win even when its spread is 0, so a box with bins always
    // ends up with a range of 0 or more.
    Box box{begin, end, 0, 0, -1};
    std::array<int, 3> lo{63, 63, 63}, hi{0, 0, 0};
    for (std::size_t i = begin; i < end; ++i) {
        box.population += bins[i].count;
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], channel(bins[i], a));
            hi[a] = std::max(hi[a], channel(bins[i], a));
        }
    }
    // Green weighs most in what the eye sees, blue least.
    constexpr std::array<int, 3> weight{3, 4, 2};
    // The weights can overrule the plain spread: red spread over 20 steps scores 60, green over 16
    // scores 64, so the box is cut along green.
    for (int a = 0; a < 3; ++a) {
        const int r = (hi[a] - lo[a]) * weight[a];
        if (r > box.range) {
            box.range = r;
            box.longestAxis = a;
        }
    }
    return box;
}

// Adding n / 2 rounds to the nearest value: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3. The
// box must hold at least one pixel, or this divides by zero.
QRgb meanColour(const std::vector<Bin>& bins, const Box& box) {
    std::uint64_t r = 0, g = 0, b = 0, n = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        r += bins[i].r;
        g += bins[i].g;
        b += bins[i].b;
        n += bins[i].count;
    }
    return qRgb(static_cast<int>((r + n / 2) / n), static_cast<int>((g + n / 2) / n),
                static_cast<int>((b + n / 2) / n));
}

} // namespace

std::vector<QRgb> buildPalette(std::span<const QImage> pictures, int count,
                               std::span<const QRgb> fixed) {
    std::vector<QRgb> palette(fixed.begin(), fixed.end());
    const int free = count - static_cast<int>(palette.size());
    if (free < 0) throw std::invalid_argument("more fixed colours than palette entries");

    // One cell for each 18-bit key, 64 x 64 x 64 in all, so a pixel finds its cell without a
    // search.
    std::vector<Bin> table(1u << 18);
    for (const QImage& picture : pictures) {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x) {
                const QRgb c = row[x];
                const std::uint32_t key = (static_cast<std::uint32_t>(qRed(c) >> 2) << 12) |
                                          (static_cast<std::uint32_t>(qGreen(c) >> 2) << 6) |
                                          static_cast<std::uint32_t>(qBlue(c) >> 2);
                Bin& bin = table[key];
                bin.key = key;
                ++bin.count;
                bin.r += qRed(c);
                bin.g += qGreen(c);
                bin.b += qBlue(c);
            }
        }
    }
    std::vector<Bin> bins;
    for (const Bin& bin : table)
        if (bin.count) bins.push_back(bin);
    // With no pixels to study or no room left, the fixed colours alone are the palette.
    if (bins.empty() || free == 0) return palette;

    std::vector<Box> boxes{makeBox(bins, 0, bins.size())};
    while (static_cast<int>(boxes.size()) < free) {
        // Split the box whose colours spread most, weighted by how many pixels it covers;
        // the square root keeps a large flat area from taking every entry.
        auto best = boxes.end();
        // Under the square root, 25 times the pixels count only 5 times: range 40 over 10000
        // pixels and range 200 over 400 pixels both score 4000.
        double bestScore = 0;
        for (auto it = boxes.begin(); it != boxes.end(); ++it) {
            if (it->end - it->begin < 2 || it->range == 0) continue;
            const double score = it->range * std::sqrt(static_cast<double>(it->population));
            if (score > bestScore) {
                bestScore = score;
                best = it;
            }
        }
        // Each box is down to a single bin, so the palette ends up shorter than `count`.
        if (best == boxes.end()) break;
        const Box box = *best;
        const int axis = box.longestAxis;
        // Equal channel values fall back on the key, which is unique, so the order and with it the
        // palette is the same on each run.
        std::sort(bins.begin() + static_cast<std::ptrdiff_t>(box.begin),
                  bins.begin() + static_cast<std::ptrdiff_t>(box.end),
                  [axis](const Bin& a, const Bin& b) {
                      const int ca = channel(a, axis), cb = channel(b, axis);
                      return ca != cb ? ca < cb : a.key < b.key;
                  });
        // The cut goes where half the pixels lie below it. With bin counts 3, 1 and 4, half is 4:
        // the first two bins fit and the cut falls before the third. Stopping at end - 1 leaves
        // the upper part at least one bin.
        std::uint64_t half = box.population / 2, seen = 0;
        std::size_t cut = box.begin;
        while (cut < box.end - 1 && seen + bins[cut].count <= half) seen += bins[cut++].count;
        // When the first bin alone exceeds half, it still forms the lower part, since an empty box
        // would have no mean.
        if (cut == box.begin) cut = box.begin + 1;
        *best = makeBox(bins, box.begin, cut);
        // The lower part has already replaced *best; push_back may move the vector's storage, so
        // `best` must not be used after it.
        boxes.push_back(makeBox(bins, cut, box.end));
    }
    for (const Box& box : boxes) palette.push_back(meanColour(bins, box));
    return palette;
}

namespace {

// Finds the entry at the smallest squared distance, with the channels weighted 3, 4 and 2. On a
// tie the lower index wins, and entry `skip` is passed over; -1 matches no entry.
int nearest(const std::vector<QRgb>& palette, int r, int g, int b, int skip) {
    int best = 0;
    long bestDist = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (static_cast<int>(i) == skip) continue;
        const long dr = qRed(palette[i]) - r, dg = qGreen(palette[i]) - g,
                   db = qBlue(palette[i]) - b;
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Threshold matrix holding 0 to 63 once each, spread so that neighbours differ widely.
constexpr std::array<std::array<int, 8>, 8> kBayer = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

} // namespace

IndexedImage quantize(const QImage& picture, const std::vector<QRgb>& palette, Dither dither,
                      int strength, int exactOnly) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    IndexedImage out{rgb.width(), rgb.height(), palette, {}};
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    // Colours the palette holds exactly are never dithered: a black window stays black and a
    // background that a bullet must match stays that colour.
    std::unordered_map<QRgb, std::uint8_t> exact;
    // Walking backwards lets the lowest index overwrite the later ones when a colour appears
    // twice. Forcing alpha to 255 here and in the search makes the comparison depend on RGB alone.
    for (std::size_t i = palette.size(); i-- > 0;)
        exact[palette[i] | 0xff000000u] = static_cast<std::uint8_t>(i);
    // Pictures repeat colours a great deal, so each distinct one is searched for once. The clamp
    // comes before the key is built, because dithering can push a channel outside 0 to 255 and
    // into its neighbour's bits.
    std::unordered_map<std::uint32_t, std::uint8_t> cache;
    auto lookup = [&](int r, int g, int b) {
        r = std::clamp(r, 0, 255);
        g = std::clamp(g, 0, 255);
        b = std::clamp(b, 0, 255);
        const std::uint32_t key = (static_cast<std::uint32_t>(r) << 16) |
                                  (static_cast<std::uint32_t>(g) << 8) |
                                  static_cast<std::uint32_t>(b);
        auto it = cache.find(key);
        if (it != cache.end()) return it->second;
        const auto index = static_cast<std::uint8_t>(nearest(palette, r, g, b, exactOnly));
        cache.emplace(key, index);
        return index;
    };

    if (dither == Dither::Diffuse) {
        // Two rows of pending error in sixteenths, swapped by the parity of y. A spare cell at
        // each end takes what spills over the edges, so pixel x lives at index x + 1.
        std::vector<std::array<int, 3>> err(static_cast<std::size_t>(out.width + 2) * 2);
        for (int y = 0; y < out.height; ++y) {
            auto* cur = &err[static_cast<std::size_t>(y % 2) * (out.width + 2)];
            auto* next = &err[static_cast<std::size_t>((y + 1) % 2) * (out.width + 2)];
            // This row still holds errors from two lines up, already spent, and must be cleared
            // before new ones are added.
            std::fill(next, next + out.width + 2, std::array<int, 3>{0, 0, 0});
            const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < out.width; ++x) {
                const std::array<int, 3> want{qRed(row[x]) + cur[x + 1][0] / 16,
                                              qGreen(row[x]) + cur[x + 1][1] / 16,
                                              qBlue(row[x]) + cur[x + 1][2] / 16};
                const std::uint8_t idx = lookup(want[0], want[1], want[2]);
                out.pixels[static_cast<std::size_t>(y) * out.width + x] = idx;
                const std::array<int, 3> got{qRed(palette[idx]), qGreen(palette[idx]),
                                             qBlue(palette[idx])};
                for (int a = 0; a < 3; ++a) {
                    // The error is measured from the clamped value; otherwise an unreachable
                    // brightness would pile up and smear across the picture.
                    const int e = std::clamp(want[a], 0, 255) - got[a];
                    // The shares 7, 3, 5 and 1 go right, below left, below and below right. They
                    // add up to 16, and the division waits until the value is read.
                    cur[x + 2][a] += e * 7;
                    next[x][a] += e * 3;
                    next[x + 1][a] += e * 5;
                    next[x + 2][a] += e;
                }
            }
        }
        return out;
    }

    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < out.width; ++x) {
            if (auto it = exact.find(row[x] | 0xff000000u); it != exact.end()) {
                out.pixels[static_cast<std::size_t>(y) * out.width + x] = it->second;
                continue;
            }
            int d = 0;
            // The matrix value is centred around zero and scaled: at strength 12, value 0 gives
            // -63 * 12 / 128 = -5 and value 63 gives +5. All three channels get the same offset,
            // so the dither shifts brightness, not hue.
            if (dither == Dither::Ordered) d = (kBayer[y & 7][x & 7] * 2 - 63) * strength / 128;
            out.pixels[static_cast<std::size_t>(y) * out.width + x] =
                lookup(qRed(row[x]) + d, qGreen(row[x]) + d, qBlue(row[x]) + d);
        }
    }
    return out;
}

} // namespace mkcd
