#pragma once
// The part of a top-level window that changed since the host last showed it, kept as a
// short list of rectangles: the cabin's lights, its ball and its clock change small boxes
// far apart, and composing and sending the box around them all would cost many times the
// pixels that changed.
#include "Types.h"

#include <vector>

class DamageList {
  public:
    // Past this many rectangles the list gives way to its bounding box: each rectangle
    // costs a composition and a request to the window system of its own.
    static constexpr std::size_t kMaxRects = 16;
    // Rectangles this close merge when the union adds at most kMergeWaste pixels (or a
    // quarter of what the two cover): a rectangle of its own costs more than that.
    static constexpr int kNearPx = 8;
    static constexpr long long kMergeWaste = 1024;

    void Add(const TRect& r);
    void Clear() { rects_.clear(); }
    bool IsEmpty() const { return rects_.empty(); }
    const std::vector<TRect>& Rects() const { return rects_; }
    TRect Bounds() const;
    // Hands the list over into `into` (what that held is dropped) and starts a new one in the
    // room `into` had: a list handed over at every wake-up then asks for no memory.
    void TakeInto(std::vector<TRect>& into);

  private:
    std::vector<TRect> rects_;
};
