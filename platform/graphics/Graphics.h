#pragma once
// Bitmaps and the canvas that draws on them. A bitmap is a true-colour raster; one read
// from a palettised file keeps its colour table for the palette query. A canvas draws on
// a bitmap or, for a control, on its window's surface at the control's place, and tells
// its owner which rectangle it changed.
#include "Strings.h"
#include "Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IDriveFile;
class QImage;
class Region;

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
enum TBrushStyle { bsSolid, bsClear };
enum TPenStyle { psSolid, psClear };

struct TFont {
    AnsiString Name = "MS Sans Serif";
    // Negative: character height in pixels; positive: cell height. As the form library has it.
    int Height = -11;
    TColor Color = clWindowText;
    unsigned Style = 0;
    int Size() const;
    void SetSize(int points);
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
};

class TBitmap {
  public:
    TBitmap();
    TBitmap(int width, int height);
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    ~TBitmap();

    int Width() const;
    int Height() const;
    bool Empty() const { return Width() == 0 || Height() == 0; }
    void SetSize(int width, int height);
    // Makes the picture width x height and black, keeping nothing of what it held: for a
    // window's surface, painted whole before it is seen. Its memory is taken only as it is
    // drawn on, so a window never shown costs next to nothing.
    void Reset(int width, int height);
    // For a picture about to be drawn on whole: its memory is taken in one go, rather than
    // page by page, when the drawing first writes to it.
    void MapPages();
    // A picture made black by Reset and not drawn on since, which the palettised picture of
    // its size is about to cover whole, shows that picture's own pixels, shared, until
    // something draws on it: a screen painted from its one picture then takes no memory of its
    // own for it. False, with nothing done, for any other picture.
    bool ShareWhole(const TBitmap& picture);
    // Reads a BMP file (1, 4, 8, 24 or 32 bits a pixel) named by a Windows path. Raises
    // EFOpenError when the file cannot be opened or read and EInvalidGraphic when it is no
    // BMP. An uncompressed 8-bit file with all of its rows is read whole and checked, but
    // its rows are taken from the still open file only when its pixels are first looked at:
    // a screen's pictures are loaded as its form is made, mostly long before it shows.
    void LoadFromFile(const AnsiString& fileName);
    // The same from bytes in memory.
    void LoadFromBytes(const std::vector<std::uint8_t>& bytes);
    void Assign(const TBitmap* other);
    void Clear() { SetSize(0, 0); }

    // The colour table of a palettised file; empty for true colour.
    const std::vector<TColor>& Palette() const { return palette_; }
    bool HasPalette() const { return !palette_.empty(); }

    TColor Pixel(int x, int y) const;
    // Whether pixels of the picture may be see-through: drawn, it may not cover what lies
    // beneath.
    bool SeeThrough() const;
    class TCanvas& Canvas();

    QImage& Image();
    const QImage& Image() const;

  private:
    friend class TCanvas;
    // Where the pixels are opaque, row by row, for a picture whose pixels are all opaque or
    // clear, once it is drawn a second time unchanged (an animation's frame, shown again and
    // again): Draw then copies those runs rather than looking at every pixel. Null otherwise.
    struct OpaqueRuns;
    const OpaqueRuns* RunsToDraw() const;
    // A box of a palettised picture in true colour, row after row, once the box is copied
    // from a second time (the picture beneath an animation, copied again at each of its
    // frames; a light, lit and put out again and again): the copies then look up no colours.
    // Null otherwise.
    struct KeptBoxes;
    const std::uint32_t* TrueColourBox(const TRect& box) const;
    struct TRowsInFile;
    // The file's header and colour table taken, its rows left in it (see LoadFromFile);
    // false, with nothing taken, for a file that is read whole now.
    bool LoadRowsLater(std::unique_ptr<IDriveFile>& file);
    // Takes the rows left in the file, if any, into the image.
    void TakeRows() const;
    std::unique_ptr<QImage> image_;
    std::vector<TColor> palette_;
    bool blackSinceReset_ = false; // made by Reset, nothing drawn on it since
    bool mapWhenDrawn_ = false;    // see MapPages
    // Shared by the copies of a picture whose rows are still in its file.
    mutable std::shared_ptr<TRowsInFile> rows_;
    std::unique_ptr<class TCanvas> canvas_;
    mutable std::shared_ptr<const OpaqueRuns> runs_;
    mutable std::int64_t lastDrawn_ = 0; // the pixels last drawn, as the toolkit tells them
    mutable std::unique_ptr<KeptBoxes> kept_;
};

// The target of a canvas, resolved before each drawing operation so that a control's
// canvas follows its window's surface when that is resized.
struct TCanvasTarget {
    TBitmap* bitmap = nullptr; // whose pixels are taken only to be drawn on
    TPoint origin;             // where the canvas's (0,0) lies on the bitmap
    TRect clip;                // in the bitmap's coordinates
};

class TCanvas {
  public:
    TCanvas() = default;
    explicit TCanvas(TBitmap* bitmap) : bitmap_(bitmap) {}
    virtual ~TCanvas() = default;

    TFont Font;
    TBrush Brush;
    TPen Pen;

    TColor Pixel(int x, int y);
    void SetPixel(int x, int y, TColor color);
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void Rectangle(int l, int t, int r, int b);
    void Ellipse(int l, int t, int r, int b);
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    void LineTo(int x, int y);
    void Polygon(const std::vector<TPoint>& points);
    void TextOut(int x, int y, const AnsiString& text);
    void TextRect(const TRect& r, int x, int y, const AnsiString& text);
    int TextWidth(const AnsiString& text);
    int TextHeight(const AnsiString& text);
    // Copies the bitmap with its top left corner at (x, y), unscaled. Where the bitmap has
    // an alpha channel, its see-through pixels leave the canvas as it was.
    void Draw(int x, int y, const TBitmap& bitmap);
    void StretchDraw(const TRect& dest, const TBitmap& bitmap);
    void CopyRect(const TRect& dest, const TBitmap& source, const TRect& src);
    // Paints the region's one-pixel outline (its inner edge) in the colour.
    void FrameRgn(const Region& region, TColor color);
    // Paints every pixel of the region in the brush colour.
    void FillRgn(const Region& region);

    // The part of the canvas that drawing can reach now (canvas coordinates): during a paint,
    // the part being painted; empty where there is nothing to draw on.
    TRect ClipRect();

    // Called with every rectangle (canvas coordinates) the canvas changed.
    std::function<void(const TRect&)> OnChange;

  protected:
    virtual TCanvasTarget Target();

  private:
    // The target's pixels to draw on; null where there are none.
    static QImage* Pixels(const TCanvasTarget& t);
    template <class Paint> void WithPainter(const TRect& bounds, Paint paint);
    void Changed(const TRect& r);

    TBitmap* bitmap_ = nullptr;
    TPoint penPos_;
};

// Reads the desktop's fonts on a thread of its own while the program starts, so that the
// windows need not wait for them; the first text measured or drawn, or the first look at the
// list of fonts, waits for the reading to end. Made after the GUI application and ended before
// it: its end waits for the reading.
class TFontPreload {
  public:
    // Starts reading the desktop's font configuration (fontconfig's own files, the larger
    // part of the time the fonts take) on a thread of its own before the GUI application
    // exists, so that it goes on while the application connects to the display; the reading
    // of the fonts waits for it. Only the first call starts it.
    static void ReadConfigurationEarly();
    // Takes the list of fonts kept from an earlier run (KeptFonts.h) where it still holds,
    // and has the list kept from now on: read afresh, it replaces the kept one where it
    // differs. True when a list was taken: the list of fonts then needs no reading, and the
    // reading can wait for the first frame.
    static bool TakeKeptList();
    TFontPreload();
    ~TFontPreload();
    TFontPreload(const TFontPreload&) = delete;
    TFontPreload& operator=(const TFontPreload&) = delete;

  private:
    struct Reading;
    std::unique_ptr<Reading> reading_;
};

// The families of the installed screen fonts, as the screen object lists them: each
// installed family, and each Windows name whose substitute is installed (fontconfig's
// alias or our own), so that a test for "Comic Sans MS" finds it where Comic Neue stands
// in. Empty without a GUI application. Where the program keeps the list from one run to the
// next (TFontPreload::TakeKeptList), the kept list while it holds, until the fonts are read.
TStringList ScreenFonts();
