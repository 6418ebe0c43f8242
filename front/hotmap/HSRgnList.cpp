/*
 * Turns image-map text into a list of named regions and finds them again by name or by point.
 * LoadFromStrings passes each line to ParseLine, which cuts it into tokens, collects the points
 * and picks the Add method for the shape; all of those end in AddRegion. Line order matters: a
 * format marker affects only the circles after it, and the earliest region wins both lookups.
 */
#include "HSRgnList.h"

#include "SysUtils.h"

#include <algorithm>
#include <climits>
#include <string_view>

namespace {

// A whole number as the image-map text writes it: decimal with an optional sign, or
// hexadecimal after "$". False for anything else, including values beyond 32 bits.
bool ParseNumber(std::string_view s, int& value) {
    long long v = 0;
    if (!s.empty() && s[0] == '$') {
        s.remove_prefix(1);
        if (s.empty()) return false;
        for (char c : s) {
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else
                return false;
            v = v * 16 + digit;
            // Checked after every digit, so v cannot overflow however long the text is.
            // "$7FFFFFFF" passes and "$80000000" fails.
            if (v > INT_MAX) return false;
        }
        value = int(v);
        return true;
    }
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // Lets 2147483648 through for the sake of "-2147483648"; without the minus sign, the range
        // check below rejects it.
        if (v > 1LL + INT_MAX) return false;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    value = int(v);
    return true;
}

// Brings 64-bit circle arithmetic back into int range by pinning it to the nearest limit instead
// of wrapping.
int Saturate(long long v) {
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

} // namespace

// Leaves pos just past the token, so repeated calls walk the line; at its end they return an empty
// string. Upper case makes keywords and names match in any case.
AnsiString THSRgnList::NextToken(const AnsiString& line, std::size_t& pos) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ') ++pos;
    return UpperCase(line.substr(start, pos - start));
}

// Only a missing comma makes this fail, which is how ParseLine finds the end of the points. A bad
// number counts as 0, so "12,x" gives (12, 0).
bool THSRgnList::ParsePoint(const AnsiString& token, TPoint& point) {
    const std::size_t comma = token.find(',');
    if (comma == AnsiString::npos) return false;
    const std::string_view text(token);
    point = TPoint{};
    if (!ParseNumber(text.substr(0, comma), point.X)) point.X = 0;
    if (!ParseNumber(text.substr(comma + 1), point.Y)) point.Y = 0;
    return true;
}

void THSRgnList::LoadFromStrings(TStrings& lines) {
    ncsaCircles_ = false;
    // Compacted in one pass and trimmed from the end, so that a text of many empty lines
    // costs no more than reading it.
    const auto kept =
        std::remove_if(lines.begin(), lines.end(), [](const AnsiString& s) { return s.empty(); });
    // The count is taken before the first Delete, as deleting may invalidate the iterators. Five
    // lines with two empty give n = 2, and the caller's own list shrinks to three.
    for (auto n = lines.end() - kept; n > 0; --n) lines.Delete(lines.Count() - 1);
    ClearRegions();
    for (const AnsiString& line : lines) ParseLine(line);
}

void THSRgnList::ParseLine(const AnsiString& line) {
    std::size_t pos = 0;
    const AnsiString keyword = NextToken(line, pos);
    // A line of spaces passes the empty-line filter and stops here.
    if (keyword.empty()) return;
    if (line[0] == '#') {
        // The editor marks maps whose circles are centre and corner with "#$FORMAT:ncsa".
        if (keyword.find("NCSA") != AnsiString::npos) ncsaCircles_ = true;
        return;
    }
    // The name is whatever comes second. In "rect 10,10 50,40" that is "10,10", which leaves one
    // point, too few for a rectangle, so nothing is added.
    const AnsiString name = NextToken(line, pos);
    TPoint pts[MaxPolyPoints];
    int n = 0;
    TPoint p;
    while (n < MaxPolyPoints && ParsePoint(NextToken(line, pos), p)) pts[n++] = p;

    if (keyword == "RECT" && n >= 2) {
        AddRect(name, Rect(pts[0].X, pts[0].Y, pts[1].X, pts[1].Y));
    } else if (keyword == "CIRCLE" && n >= 2) {
        AddCircle(name, Rect(pts[0].X, pts[0].Y, pts[1].X, pts[1].Y));
    } else if (keyword == "POLY" && n >= 3) {
        AddPoly(name, pts, n);
    } else if (keyword == "ROUNDRECT" && n >= 3) {
        // The third point is not a position: it carries the width and height of the corner
        // rounding.
        AddRoundRect(name, Rect(pts[0].X, pts[0].Y, pts[1].X, pts[1].Y), pts[2].X, pts[2].Y);
    }
}

void THSRgnList::ClearRegions() {
    items_.clear();
}

void THSRgnList::AddRegion(const AnsiString& name, HRGN rgn) {
    // Nameless and empty shapes are dropped silently. Duplicate names are kept, though FindRegion
    // returns just the first. Names are stored as given, so they must arrive in upper case, as
    // ParseLine sends them, to be found.
    if (name.empty() || !rgn || rgn->IsEmpty()) return;
    auto entry = std::make_unique<THSRgn>();
    entry->Rgn = std::move(rgn);
    entry->Name = name;
    items_.push_back(std::move(entry));
}

void THSRgnList::AddRect(const AnsiString& name, const TRect& r) {
    AddRegion(name, CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom));
}

void THSRgnList::AddCircle(const AnsiString& name, const TRect& r) {
    long long l = r.Left, t = r.Top, rt = r.Right, b = r.Bottom;
    if (ncsaCircles_) {
        // Centre (l, t) and a corner (rt, b) of the ellipse's box. A corner straight above
        // or below the centre means a circle whose radius is the vertical distance.
        const long long cx = l, cy = t;
        // Centre (50, 50) with corner (80, 70) mirrors to the box 20, 30, 80, 70. With corner (50,
        // 70), d is 20 and the box is 30, 30, 70, 70.
        if (rt != cx) {
            l = 2 * cx - rt;
            t = 2 * cy - b;
        } else {
            const long long d = b - cy;
            l = cx - d;
            t = cy - d;
            rt = cx + d;
            b = cy + d;
        }
    }
    AddRegion(name, CreateEllipticRgn(Saturate(l), Saturate(t), Saturate(rt), Saturate(b)));
}

void THSRgnList::AddPoly(const AnsiString& name, const TPoint* points, int count) {
    count = std::clamp(count, 0, MaxPolyPoints);
    AddRegion(name, CreatePolygonRgn(points, count, WINDING));
}

void THSRgnList::AddRoundRect(const AnsiString& name, const TRect& r, int w, int h) {
    AddRegion(name, CreateRoundRectRgn(r.Left, r.Top, r.Right, r.Bottom, w, h));
}

// The list keeps ownership, so the pointer must not be used after ClearRegions or a new load.
THSRgn* THSRgnList::FindRegion(const AnsiString& name) const {
    const AnsiString key = UpperCase(name);
    for (const auto& item : items_)
        if (item->Name == key) return item.get();
    return nullptr;
}

TRect THSRgnList::GetRegionBounds(const AnsiString& name) const {
    const THSRgn* rgn = FindRegion(name);
    return rgn ? rgn->Rgn->Bounds() : TRect{};
}

// Where regions overlap, the one added first is returned.
THSRgn* THSRgnList::RegionAt(int x, int y) const {
    for (const auto& item : items_)
        if (item->Rgn->Contains(x, y)) return item.get();
    return nullptr;
}

// Replaces the whole state, including the rsOwnCursor bit that SetAllCursors sets.
void THSRgnList::SetRgnState(THSRgn* rgn, std::uint8_t state) {
    if (rgn) rgn->State = state;
}

std::uint8_t THSRgnList::GetRgnState(const THSRgn* rgn) const {
    return rgn ? rgn->State : 0;
}

void THSRgnList::SetAllCursors(std::int16_t cursor) {
    for (const auto& item : items_) {
        item->Cursor = cursor;
        // Or-ed in so the other state bits survive. Regions added later are not affected.
        item->State |= rsOwnCursor;
    }
}
