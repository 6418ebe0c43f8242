// Draws the marquee's glyph tables into one picture: the codes 0..127, then 128..255 as the
// Western (1252) and the Central European (1250) code pages draw them, each glyph under its
// code and the character it stands for. Usage: widgets_glyph_sheet OUTPUT.png
#include "MarqueeGlyphs.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {
// Lays out three blocks of 128 glyphs, one under another, on an image in memory and saves it to
// the path given. The main function sizes the image and gives each block its top edge, labels and
// bit patterns, and DrawHalf paints the grid. Both use the same layout constants, so the image
// grows with the cells.
constexpr int Pip = 6, Columns = 16, CellW = 56, CellH = 90, TitleH = 34, Margin = 12;
const QColor Background(16, 16, 24), Lit(0, 255, 255), Unlit(0, 0, 128), Ink(230, 230, 230);

void DrawHalf(QPainter& p, int top, const char* title, const TGlyphLines& lines,
              const TGlyphHalf& glyphs) {
    p.setPen(Ink);
    p.setFont(QFont("DejaVu Sans", 13, QFont::Bold));
    p.drawText(Margin, top + 22, QString::fromUtf8(title));
    QFont label("DejaVu Sans", 9);
    for (int g = 0; g < 128; ++g) {
        // Sixteen glyphs to a row: g = 17 is column 1, row 1, so x = 12 + 56 = 68.
        const int x = Margin + (g % Columns) * CellW, y = top + TitleH + (g / Columns) * CellH;
        p.setPen(Ink);
        p.setFont(label);
        // Upper case is applied before the character is put in, so it changes the hex digits and
        // leaves a drawn "a" as it is.
        p.drawText(QRect(x, y, CellW - 2, 16), Qt::AlignLeft,
                   QString("%1 %2")
                       .arg(lines[g].code, 2, 16, QChar('0'))
                       .toUpper()
                       .arg(QString::fromUtf8(lines[g].draws)));
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 5; ++c) {
                // Bit 4 is the leftmost of the five pips: 0x10 lights column 0 and 0x01 column 4.
                const bool lit = (glyphs[g][r] >> (4 - c)) & 1;
                p.fillRect(x + 4 + c * Pip, y + 18 + r * Pip, Pip - 1, Pip - 1, lit ? Lit : Unlit);
            }
    }
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    // Must come before the application object, which chooses its platform when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // 128 glyphs make 8 rows, so a block is 34 + 8 * 90 = 754 pixels high.
    const int halfH = TitleH + 8 * CellH;
    QImage sheet(2 * Margin + Columns * CellW, 2 * Margin + 3 * halfH, QImage::Format_RGB32);
    sheet.fill(Background);
    QPainter p(&sheet);
    DrawHalf(p, Margin, "Codes 0-127", LowerGlyphLines(), LowerGlyphs());
    DrawHalf(p, Margin + halfH, "Codes 128-255, Western (1252)", WesternGlyphLines(),
             WesternGlyphs());
    DrawHalf(p, Margin + 2 * halfH, "Codes 128-255, Central European (1250)", CentralGlyphLines(),
             CentralGlyphs());
    p.end();
    if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
