/*
 * Draws the CD's pictures, reduces them to palettes and writes them to the tree along with movies,
 * sounds and sections. generateCd() drives it: the movies are encoded on a second thread while the
 * other parts run one after another on the first. Pictures go from a draw function through
 * buildPalette() and quantize() to a BMP or GIF encoder, and those that replace each other on
 * screen go through together. writeIcons() stands apart and writes PNG files to a directory of its
 * own.
 */
#include "generate.h"

#include "bmp.h"
#include "draw.h"
#include "gif.h"
#include "palette.h"
#include "screens.h"

#include <QPainter>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

namespace mkcd {

// The values fill the struct by position, so they must follow the order of its members.
Maps Maps::load(const std::filesystem::path& dir) {
    return Maps{ImageMap::load(dir / "kymain.map"), ImageMap::load(dir / "kymenu.map"),
                ImageMap::load(dir / "kyvisor.map"), ImageMap::load(dir / "kysalir.map")};
}

namespace {

// Pictures shown together share one palette, so the highlighted boxes use the same colours
// as the picture they are copied over.
void writeGroup(const CdTree& cd, const std::vector<std::pair<const char*, QImage>>& pictures,
                std::span<const QRgb> fixed = {}) {
    std::vector<QImage> images;
    for (const auto& entry : pictures) images.push_back(entry.second);
    // The palette is built from the whole group before any picture is reduced. Separate palettes
    // would give the same box slightly different colours in the normal and lit pictures, and it
    // would show a seam when copied over.
    const auto palette = buildPalette(images, 256, fixed);
    for (const auto& [name, image] : pictures)
        cd.write(std::string("BMP\\") + name,
                 encodeBmp(quantize(image, palette, Dither::Ordered, 6), 8));
}

// Calls the same draw function for both looks, so the two pictures agree in layout. The lit one
// goes through litInBoxes() with the normal one and the map before they share a palette.
void writeScreen(const CdTree& cd, const ImageMap& map, const char* normalName, const char* litName,
                 QImage (*draw)(const ImageMap&, Look), std::span<const QRgb> fixed = {}) {
    const QImage normal = draw(map, Look::Normal);
    const QImage lit = litInBoxes(normal, draw(map, Look::Lit), map);
    writeGroup(cd, {{normalName, normal}, {litName, lit}}, fixed);
}

} // namespace

void writePictures(const CdTree& cd, const Maps& maps) {
    {
        const QImage normal = drawCabin(maps.cabin, Look::Normal);
        const QImage lit = litInBoxes(normal, drawCabin(maps.cabin, Look::Lit), maps.cabin);
        const QImage off = drawCabin(maps.cabin, Look::Off);
        const std::array<QRgb, 2> fixed{0xff000000u, kSocketColour};
        // The dark cabin joins this group, so switching from off to on keeps one palette. That is
        // why the cabin doesn't go through writeScreen(), which handles two looks only.
        writeGroup(cd, {{"CABINAL.BMP", normal}, {"CABINAH.BMP", lit}, {"NEGRO.BMP", off}}, fixed);
    }
    const std::array<QRgb, 2> menuFixed{0xff000000u, kListBackground};
    writeScreen(cd, maps.menu, "MENUL.BMP", "MENUH.BMP", drawMenu, menuFixed);
    writeScreen(cd, maps.viewer, "VISORL.BMP", "VISORH.BMP", drawViewer);
    writeScreen(cd, maps.exit, "SALIRL.BMP", "SALIRH.BMP", drawExit);
    writeGroup(cd, {{"MARCO.BMP", drawFrame(640, 480)}});
    writeGroup(cd, {{"MARCO2.BMP", drawFrame(800, 600)}});
    {
        const QImage bullet = drawBullet();
        const std::array<QRgb, 1> fixed{kListBackground};
        const auto palette = buildPalette(std::span(&bullet, 1), 256, fixed);
        cd.write("BMP\\FLECHA.BMP", encodeBmp(quantize(bullet, palette), 8));
    }
    {
        const QImage logo = drawLogo();
        // Sixteen colours is the most that the 4 bits per pixel asked of the encoder below can
        // address.
        const auto palette = buildPalette(std::span(&logo, 1), 16);
        cd.write("BMP\\LOGO.BMP", encodeBmp(quantize(logo, palette, Dither::Ordered, 20), 4));
    }
    {
        // The ball: index 0 is the transparent colour. Its edge is blended with the socket it
        // rolls in, and what is mostly outside the ball becomes transparent.
        std::vector<QImage> frames;
        std::vector<QImage> alphas;
        // Each frame is kept twice: flattened on the socket colour for its pixels, and as drawn
        // for its alpha, which the opaque flat copy no longer has.
        for (int i = 0; i < 4; ++i) {
            const QImage ball = drawBall(i);
            QImage flat(ball.size(), QImage::Format_ARGB32_Premultiplied);
            flat.fill(QColor(kSocketColour));
            QPainter p(&flat);
            p.drawImage(0, 0, ball);
            p.end();
            frames.push_back(flat);
            alphas.push_back(ball);
        }
        const std::array<QRgb, 1> fixed{kSocketColour};
        // One palette serves the four frames, as encodeGif() takes a single palette for the whole
        // file.
        const auto palette = buildPalette(frames, 256, fixed);
        std::vector<GifFrame> gifFrames;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            IndexedImage indexed = quantize(frames[i], palette, Dither::None, 0, 0);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    if (qAlpha(alphas[i].pixel(x, y)) < 96) indexed.pixels[y * 40 + x] = 0;
            gifFrames.push_back({indexed.pixels, 10, 2});
        }
        cd.write("BMP\\BOLA.GIF", encodeGif(40, 40, palette, gifFrames, 0));
    }
    {
        std::vector<QImage> frames;
        // Frame order is theme order, so frame n of the file shows theme n; renderDocs() picks its
        // frames by that number.
        for (int i = 0; i < 5; ++i) frames.push_back(drawTheme(i));
        const auto palette = buildPalette(frames, 256);
        std::vector<GifFrame> gifFrames;
        for (const QImage& f : frames)
            gifFrames.push_back({quantize(f, palette, Dither::Diffuse).pixels, 0, 2});
        cd.write("BMP\\TEMAS.GIF", encodeGif(77, 51, palette, gifFrames));
    }
}

// Works from the draw functions rather than the written BMP files, so the result has full colours
// and doesn't depend on writePictures() having run.
QImage readyCabin(const Maps& maps) {
    // The cabin as it looks when ready: labels and monitor lit, the ball beside EMANGA.
    const QImage normal = drawCabin(maps.cabin, Look::Normal);
    const QImage lit = drawCabin(maps.cabin, Look::Lit);
    QImage out = normal.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    for (const char* name : {"EMANGA", "WEBS", "TOCALA", "ART", "JAPONES", "MONITOR"}) {
        const QRect box = maps.cabin.box(name);
        p.drawImage(box.topLeft(), lit, box);
    }
    const QRect label = maps.cabin.box("EMANGA");
    QImage ball = drawBall(0);
    p.drawImage(QPoint(label.left() - 46, label.top()), ball);
    p.drawImage(kThemeArea.topLeft(), drawTheme(0));
    // The painter is closed before the image is returned, since it must not outlive its hold on
    // the picture.
    p.end();
    return out;
}

namespace {

// With KYREL_MKCD_TIMES set, each part reports how long it took. The movie runs beside the
// others, so the parts overlap.
template <typename F> void timed(const char* what, F&& part) {
    static const bool report = std::getenv("KYREL_MKCD_TIMES") != nullptr;
    const auto start = std::chrono::steady_clock::now();
    part();
    if (report)
        std::fprintf(
            stderr, "%-10s %6.2f s\n", what,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

} // namespace

void writeIcons(const std::filesystem::path& dir, const std::vector<int>& sizes) {
    std::filesystem::create_directories(dir);
    const QImage icon = drawIcon();
    for (int size : sizes) {
        // Each size is scaled from the one full drawing, not from the previous size, so blur
        // doesn't build up and the order of `sizes` doesn't matter. Size 48 becomes kyrel-48.png,
        // and an existing file of that name is overwritten.
        const QImage scaled =
            icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const auto file = dir / ("kyrel-" + std::to_string(size) + ".png");
        if (!scaled.save(QString::fromStdString(file.string()), "PNG"))
            throw std::runtime_error("cannot write " + file.string());
    }
}

void generateCd(const std::filesystem::path& out, const Maps& maps) {
    const CdTree cd(out);
    // The movie takes longest; it is encoded while everything else is drawn.
    auto movie =
        std::async(std::launch::async, [&cd] { timed("movie", [&] { writeMovies(cd); }); });
    timed("pictures", [&] { writePictures(cd, maps); });
    timed("sounds", [&] { writeSounds(cd); });
    timed("sections", [&] { writeSections(cd, readyCabin(maps)); });
    // Waits for the movies and rethrows any exception from that thread. Without it a failed
    // encoding would go unnoticed.
    movie.get();
}

} // namespace mkcd
