#pragma once
// The named hot regions of a screen picture, read from the screen's image-map text: one
// shape per line, as the image-map editor writes it. The list answers which region lies
// under a point, finds regions by name and keeps each one's state and cursor; the hot
// zone control gives the states their meaning.
#include "Region.h"
#include "Strings.h"
#include "Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Region state bits.
constexpr std::uint8_t rsActive = 1;    // takes part in hover and press handling, fires events
constexpr std::uint8_t rsLit = 2;       // always drawn from the highlighted picture
constexpr std::uint8_t rsHoverLit = 4;  // drawn highlighted while the pointer is over it
constexpr std::uint8_t rsOwnCursor = 8; // shows its own Cursor while the pointer is over it
constexpr std::uint8_t rsRepeat = 16;   // holding the button repeats OnHit

struct THSRgn {
    HRGN Rgn;
    AnsiString Name;
    std::uint8_t State = rsActive | rsHoverLit;
    std::int16_t Cursor = 0; // the platform's default cursor
};

class THSRgnList {
  public:
    // A polygon line takes at most this many points; the rest of the line is ignored.
    static constexpr int MaxPolyPoints = 40;

    THSRgnList() = default;
    THSRgnList(const THSRgnList&) = delete;
    THSRgnList& operator=(const THSRgnList&) = delete;
    ~THSRgnList() { ClearRegions(); }

    // Rebuilds the list from image-map text. Empty lines are deleted from Lines itself.
    void LoadFromStrings(TStrings& lines);
    // Appends at most one entry, or switches NcsaCircles on.
    void ParseLine(const AnsiString& line);
    void ClearRegions();

    // Takes the shape over; keeps it only when both the name and the shape are non-empty.
    void AddRegion(const AnsiString& name, HRGN rgn);
    void AddRect(const AnsiString& name, const TRect& r);
    // R holds two points: the box's corners, or with NcsaCircles a centre and a corner.
    void AddCircle(const AnsiString& name, const TRect& r);
    // The first Count points (at most MaxPolyPoints), filled by the non-zero winding rule.
    void AddPoly(const AnsiString& name, const TPoint* points, int count);
    void AddRoundRect(const AnsiString& name, const TRect& r, int w, int h);

    // The first entry of that name (compared upper-cased, a-z only), or null.
    THSRgn* FindRegion(const AnsiString& name) const;
    // FindRegion's bounding box; four zeros when there is no such region.
    TRect GetRegionBounds(const AnsiString& name) const;
    // The first entry, in list order, whose shape holds the point, or null.
    THSRgn* RegionAt(int x, int y) const;
    void SetRgnState(THSRgn* rgn, std::uint8_t state);
    std::uint8_t GetRgnState(const THSRgn* rgn) const;
    // Every region gets Cursor and shows it (rsOwnCursor); other state bits stay.
    void SetAllCursors(std::int16_t cursor);

    int Count() const { return static_cast<int>(items_.size()); }
    THSRgn& Items(int index) const { return *items_.at(static_cast<std::size_t>(index)); }

    bool NcsaCircles() const { return ncsaCircles_; }
    void SetNcsaCircles(bool on) { ncsaCircles_ = on; }

    // Reading the text. NextToken skips spaces (only spaces: a tab is part of a token),
    // returns what follows up to the next space, upper-cased a-z only, and moves Pos past
    // it; at the end of the line it returns an empty text.
    static AnsiString NextToken(const AnsiString& line, std::size_t& pos);
    // False for a token without a comma. Otherwise x is read from before the first comma
    // and y from everything after it; a part that is not a whole number (decimal with an
    // optional sign, or hexadecimal after "$") within 32 bits reads as 0.
    static bool ParsePoint(const AnsiString& token, TPoint& point);

  private:
    // Entries are held through pointers, so that appending never moves the entries that
    // the hot zone control refers to.
    std::vector<std::unique_ptr<THSRgn>> items_;
    bool ncsaCircles_ = false;
};
