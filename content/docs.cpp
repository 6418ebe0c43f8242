// Pictures of the screens as a person sees them: each screen inside the shaped window, over
// its frame, with the parts the program lays over the pictures (the ball, the monitor, the
// clock, the list). They are made from the CD's own files.
#include "draw.h"
#include "generate.h"
#include "screens.h"

#include <QFile>
#include <QImageReader>

#include <array>
#include <stdexcept>

namespace mkcd {

using namespace draw;

namespace {

// QImage reports a missing or undecodable file only by being null, so the check turns that into an
// exception naming the path. The premultiplied format is the one window() composes in, so the
// pictures need no further conversion when painted.
QImage load(const std::filesystem::path& path) {
    QImage img(QString::fromStdString(path.string()));
    if (img.isNull()) throw std::runtime_error("cannot read " + path.string());
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Frames count from 0. The reader moves forward one image per read(), so the earlier frames are
// decoded and dropped to reach the wanted one: frame 1 takes one discarded read. A number past the
// last frame gives a null image and throws.
QImage gifFrame(const std::filesystem::path& path, int frame) {
    QImageReader reader(QString::fromStdString(path.string()));
    for (int i = 0; i < frame; ++i) reader.read();
    QImage img = reader.read();
    if (img.isNull()) throw std::runtime_error("cannot read " + path.string());
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A rectangle drawn in by `inset` on each side, its corners cut at 45 degrees. For 640 by 480 with
// inset 0 and cut 74 the top edge runs from (74, 0) to (566, 0) and the right edge starts at (640,
// 74).
QPainterPath octagon(double w, double h, double inset, double cut) {
    QPolygonF poly;
    poly << QPointF(inset + cut, inset) << QPointF(w - inset - cut, inset)
         << QPointF(w - inset, inset + cut) << QPointF(w - inset, h - inset - cut)
         << QPointF(w - inset - cut, h - inset) << QPointF(inset + cut, h - inset)
         << QPointF(inset, h - inset - cut) << QPointF(inset, inset + cut);
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

// The background window: the frame picture inside the window's outline, and the screen inside
// the screen outline, `screenLeft` being where the screen's picture starts.
QImage window(const QImage& frame, const QImage& screen, int screenLeft = 0) {
    const double w = frame.width(), h = frame.height();
    QImage out(frame.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    QPainterPath outline = octagon(w, h, 0, 74);
    // The circle sits in the corner the octagon cuts away. It reaches to about x + y = 71.7, just
    // short of the cut at x + y = 74, so it is an island of its own beside the main shape.
    outline.addEllipse(QRectF(0, 0, 42, 42));
    p.setClipPath(outline.simplified());
    p.drawImage(0, 0, frame);
    // This replaces the first clip instead of narrowing it. With the outline drawn in by 6 pixels,
    // the frame picture stays visible as a rim and in the corner circle, and what lies outside
    // both shapes stays transparent.
    p.setClipPath(octagon(w, h, 6, 74));
    p.drawImage(screenLeft, 0, screen);
    p.end();
    return out;
}

// Copies the named boxes from `lit` to the same coordinates in `img`, so both pictures must share
// one layout. The rest of `img` keeps its normal look.
void lightUp(QImage& img, const QImage& lit, const ImageMap& map,
             std::initializer_list<const char*> names) {
    QPainter p(&img);
    for (const char* name : names) {
        const QRect box = map.box(name);
        p.drawImage(box.topLeft(), lit, box);
    }
}

// The LED clock, drawn roughly as the marquee does: lit pips on black.
void ledClock(QImage& img, const QString& text) {
    // Entries 0 to 9 are the digits and entry 10 is the colon, each 7 rows of 5 columns, so a
    // digit's value is its index here.
    static const std::array<std::array<const char*, 7>, 11> kGlyphs = {{
        {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."},
        {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
        {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
        {"####.", "....#", "....#", ".###.", "....#", "....#", "####."},
        {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
        {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},
        {".###.", "#....", "####.", "#...#", "#...#", "#...#", ".###."},
        {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
        {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
        {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."},
        {".....", "..#..", "..#..", ".....", "..#..", "..#..", "....."},
    }};
    QPainter p(&img);
    const QRect w = kClockWindow;
    for (int cell = 0; cell < text.size() && cell < 5; ++cell) {
        const QChar c = text[cell];
        // digitValue() is -1 for anything but a digit. Such a character is skipped, yet its cell
        // still takes up its place.
        const int g = c == ':' ? 10 : c.digitValue();
        if (g < 0) continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                const bool on = kGlyphs[g][row][col] == '#';
                // A cell is 6 columns wide, 5 for the glyph and 1 as a gap, and pips stand 2
                // pixels apart. Column 2 of the second cell lands at left + 5 + (6 + 2) * 2 = left
                // + 21. Unlit pips are painted too, in dark red.
                const QPoint pip(w.left() + 5 + (cell * 6 + col) * 2, w.top() + 6 + (row + 2) * 2);
                img.setPixel(pip, on ? qRgb(255, 60, 30) : qRgb(60, 0, 0));
            }
    }
    p.end();
}

// The format is given outright, so it does not depend on the file's extension. QImage::save only
// returns false on failure, which would otherwise pass unnoticed.
void save(const QImage& img, const std::filesystem::path& path) {
    if (!img.save(QString::fromStdString(path.string()), "PNG"))
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

// Reads the finished pictures back from `cdDir`, so the CD tree must be written first. The first
// file that can't be read or written ends the run with an exception, leaving the pictures saved
// before it in place.
void renderDocs(const std::filesystem::path& cdDir, const std::filesystem::path& docsDir,
                const Maps& maps) {
    std::filesystem::create_directories(docsDir);
    const auto bmp = cdDir / "BMP";
    const QImage marco = load(bmp / "MARCO.BMP");
    const QImage marco2 = load(bmp / "MARCO2.BMP");
    const QImage cabinLit = load(bmp / "CABINAH.BMP");

    save(window(marco, load(bmp / "NEGRO.BMP")), docsDir / "cabin-off.png");

    // Start from the unlit cabin and copy in only the boxes that should shine, so the state is
    // fully described by this list of names.
    QImage starting = load(bmp / "CABINAL.BMP");
    lightUp(starting, cabinLit, maps.cabin, {"EMANGA", "WEBS", "G2", "G7", "G12"});
    ledClock(starting, "00:02");
    save(window(marco, starting), docsDir / "cabin-starting.png");

    QImage ready = load(bmp / "CABINAL.BMP");
    lightUp(ready, cabinLit, maps.cabin,
            {"EMANGA", "WEBS", "TOCALA", "ART", "JAPONES", "MONITOR", "G1", "G5", "G9", "G11",
             "G14", "OJO"});
    {
        // The ball goes 46 pixels left of the chosen label, level with its top, the same offset
        // readyCabin() uses for EMANGA. Frame 1 of each GIF is its second picture.
        const QRect label = maps.cabin.box("WEBS");
        QPainter p(&ready);
        p.drawImage(label.left() - 46, label.top(), gifFrame(bmp / "BOLA.GIF", 1));
        p.drawImage(kThemeArea.topLeft(), gifFrame(bmp / "TEMAS.GIF", 1));
    }
    ledClock(ready, "00:42");
    save(window(marco, ready), docsDir / "cabin-ready.png");

    QImage menu = load(bmp / "MENUL.BMP");
    lightUp(menu, load(bmp / "MENUH.BMP"), maps.menu, {"MONITOR", "G3", "G6", "G10", "G13"});
    {
        QPainter p(&menu);
        setup(p);
        p.drawImage(kThemeArea.topLeft(), gifFrame(bmp / "TEMAS.GIF", 0));
        // The bullet list with the EMANGA catalog, its second title chosen.
        QFile catalog(QString::fromStdString((cdDir / "EMANGA" / "EMANGA.INI").string()));
        if (!catalog.open(QIODevice::ReadOnly)) throw std::runtime_error("no EMANGA.INI");
        const QByteArray bytes = catalog.readAll();
        // The catalog is Windows-1252 text with CRLF line ends. It is decoded before splitting so
        // accented titles come out right, and empty lines are dropped so they take no row.
        const QStringList lines =
            fromCp1252(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
                .split("\r\n", Qt::SkipEmptyParts);
        const QImage bullet = load(bmp / "FLECHA.BMP");
        QFont f = font(Face::ComicBold, 13);
        p.setFont(f);
        // Titles may be wider than the list, so the clip cuts them at its edge.
        p.setClipRect(kListArea);
        for (int i = 0; i < lines.size() && i < 13; ++i) {
            // A line's title is the part before its first '='; a line without one is shown whole.
            const QString title = lines[i].section('=', 0, 0);
            // Rows are 16 pixels high, so the 13 rows allowed here take 208 pixels and row 1
            // starts 16 below the top.
            const int top = kListArea.top() + i * 16;
            if (i == 1) p.drawImage(kListArea.left(), top - 1, bullet);
            p.setPen(i == 1 ? QColor(0, 255, 0) : QColor(255, 255, 255));
            // The bullet's width is added for unchosen rows too, which keeps the titles in one
            // column.
            p.drawText(QRect(kListArea.left() + bullet.width() + 1, top, 290, 16),
                       Qt::AlignLeft | Qt::AlignTop, title);
        }
    }
    ledClock(menu, "01:05");
    save(window(marco, menu), docsDir / "menu.png");

    // The viewer shows a picture the way its wrapper page does: centred on black.
    const QImage picture = load(cdDir / "EMANGA" / "DIBUJOS" / "KIRA.JPG");
    QImage viewer = load(bmp / "VISORL.BMP");
    {
        QPainter p(&viewer);
        p.fillRect(kViewerBrowserLarge, Qt::black);
        // Half the spare width goes on each side: a 300-pixel picture in a 500-pixel area would
        // start 100 in. Vertically it hangs 8 pixels below the top instead of being centred.
        p.drawImage(kViewerBrowserLarge.left() +
                        (kViewerBrowserLarge.width() - picture.width()) / 2,
                    kViewerBrowserLarge.top() + 8, picture);
    }
    save(window(marco2, viewer), docsDir / "viewer.png");
    // The viewer picture is loaded afresh, since the first copy already has the large browser area
    // painted over it.
    QImage viewerSmall = load(bmp / "VISORL.BMP");
    {
        QPainter p(&viewerSmall);
        p.fillRect(kViewerBrowserSmall, Qt::black);
        p.drawImage(kViewerBrowserSmall.left() +
                        (kViewerBrowserSmall.width() - picture.width()) / 2,
                    kViewerBrowserSmall.top() + 8, picture);
    }
    // The shift of -62 drops the first 62 columns of the viewer picture, so column 62 falls on the
    // window's left edge. MARCO.BMP sets the size of the result, and what reaches beyond it is cut
    // off.
    save(window(marco, viewerSmall, -62), docsDir / "viewer-640.png");

    const QImage salirL = load(bmp / "SALIRL.BMP");
    // Both states of the exit screen side by side with a transparent gap of 16 pixels. The size
    // comes from the normal picture, so the lit one is expected to match it.
    QImage exit(salirL.width() * 2 + 16, salirL.height(), QImage::Format_ARGB32_Premultiplied);
    exit.fill(Qt::transparent);
    {
        QPainter p(&exit);
        p.drawImage(0, 0, salirL);
        p.drawImage(salirL.width() + 16, 0, load(bmp / "SALIRH.BMP"));
    }
    save(exit, docsDir / "exit.png");
    save(load(bmp / "LOGO.BMP").scaled(360, 88), docsDir / "about-logo.png");
}

} // namespace mkcd
