// Any bytes as image-map text: reading them must neither crash, hang nor read out of
// bounds, and what comes out must hold together.
#include "FuzzCheck.h"
#include "HSRgnList.h"

#include <cstddef>
#include <cstdint>

namespace {

// The banded form every region must keep, and coordinates within the region's range.
void CheckRegion(const Region& rgn) {
    const auto& rs = rgn.Rects();
    for (std::size_t i = 0; i < rs.size(); ++i) {
        const TRect& r = rs[i];
        Check(!r.IsEmpty());
        Check(r.Left >= -Region::kCoordLimit && r.Right <= Region::kCoordLimit);
        Check(r.Top >= -Region::kCoordLimit && r.Bottom <= Region::kCoordLimit);
        if (i == 0) continue;
        const TRect& p = rs[i - 1];
        if (p.Top == r.Top) {
            Check(p.Bottom == r.Bottom && p.Right < r.Left);
        } else {
            Check(p.Bottom <= r.Top);
        }
    }
    const TRect b = rgn.Bounds();
    Check(rs.empty() == (b == TRect{}));
    if (!rs.empty()) {
        Check(rgn.Contains(rs.front().Left, rs.front().Top));
        Check(!rgn.Contains(b.Right, b.Top) && !rgn.Contains(b.Left, b.Bottom));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Lines end at LF only, so that CR, NUL and every other byte reach the parser.
    TStringList text;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\n') {
            text.Add(AnsiString(reinterpret_cast<const char*>(data) + start, i - start));
            start = i + 1;
        }
    }

    THSRgnList list;
    list.LoadFromStrings(text);
    for (const AnsiString& line : text) Check(!line.empty());

    for (int i = 0; i < list.Count(); ++i) {
        const THSRgn& item = list.Items(i);
        Check(!item.Name.empty() && item.Rgn && !item.Rgn->IsEmpty());
        Check(item.State == 5 && item.Cursor == 0);
        CheckRegion(*item.Rgn);
        const THSRgn* named = list.FindRegion(item.Name);
        Check(named != nullptr && named->Name == item.Name);
        Check(list.GetRegionBounds(item.Name) == named->Rgn->Bounds());
        const TRect b = item.Rgn->Bounds();
        Check(!item.Rgn->Contains(b.Left - 1, b.Top) && !item.Rgn->Contains(b.Left, b.Top - 1));
        // Outlines are only drawn for screen-sized regions; keep huge ones quick here.
        if (item.Rgn->Rects().size() < 4096) CheckRegion(item.Rgn->Outline());
    }
    for (int y = -8; y < 488; y += 31)
        for (int x = -8; x < 648; x += 29) {
            const THSRgn* hit = list.RegionAt(x, y);
            Check(hit == nullptr || hit->Rgn->Contains(x, y));
        }
    list.SetAllCursors(-21);
    for (int i = 0; i < list.Count(); ++i) Check((list.Items(i).State & rsOwnCursor) != 0);
    return 0;
}
