/*
 * Keeps a short list of changed rectangles: each new one absorbs neighbours it can join cheaply,
 * and an overlong list collapses into one box.
 */
#include "DamageList.h"

#include <algorithm>

namespace {

long long Area(const TRect& r) {
    return r.IsEmpty() ? 0 : static_cast<long long>(r.Width()) * r.Height();
}

bool WorthMerging(const TRect& a, const TRect& b) {
    // Negative when the two overlap on this axis, zero when they touch.
    const int gapX = std::max(a.Left, b.Left) - std::min(a.Right, b.Right);
    const int gapY = std::max(a.Top, b.Top) - std::min(a.Bottom, b.Bottom);
    if (gapX > DamageList::kNearPx || gapY > DamageList::kNearPx) return false;
    const long long covered = Area(a) + Area(b) - Area(IntersectRect(a, b));
    const long long waste = Area(UnionRect(a, b)) - covered;
    // Two 100 × 100 squares touching at a corner cover 20000 pixels and waste 20000, over the
    // limit of 5000, so they stay apart.
    return waste <= std::max(DamageList::kMergeWaste, covered / 4);
}

} // namespace

void DamageList::Add(const TRect& r) {
    if (r.IsEmpty()) return;
    TRect grown = r;
    // A merge makes a bigger rectangle that may now be worth merging with others.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            if (!WorthMerging(rects_[i], grown)) continue;
            grown = UnionRect(rects_[i], grown);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            break;
        }
    }
    rects_.push_back(grown);
    // Bounds() is evaluated before assign replaces the entries it reads.
    if (rects_.size() > kMaxRects) rects_.assign(1, Bounds());
}

TRect DamageList::Bounds() const {
    TRect b;
    for (const TRect& r : rects_) b = UnionRect(b, r);
    return b;
}

void DamageList::TakeInto(std::vector<TRect>& into) {
    into.clear();
    // The cleared vector keeps its capacity, so rects_ starts empty with that room.
    into.swap(rects_);
}
