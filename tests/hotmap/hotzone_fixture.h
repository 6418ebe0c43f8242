#pragma once
// A hot image on a shown form, in a fresh application on the virtual clock, driven
// through the platform's input routing; small generated pictures; a temporary drive.
#include "HotImg.h"
#include "SysUtils.h"
#include "WinPath.h"
#include "testing/Fixtures.h"
#include "testing/Harness.h"
#include "testing/NamespaceGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace hotmap_test {

// The pictures the tests draw with: the point's x and y in red and green, the picture in
// blue, so that every pixel tells where it came from.
constexpr int kNormalBlue = 0x40;
constexpr int kLitBlue = 0xC0;
inline TColor NormalPixel(int x, int y) {
    return RGB(x & 0xFF, y & 0xFF, kNormalBlue);
}
inline TColor LitPixel(int x, int y) {
    return RGB(x & 0xFF, y & 0xFF, kLitBlue);
}

inline TBitmap Picture(int w, int h, TColor (*color)(int, int)) {
    TBitmap bmp;
    bmp.LoadFromBytes(MakeBmp(w, h, color));
    return bmp;
}

// A host folder mapped as a drive letter for the life of the object; the drive map and the
// command line are put back afterwards, which takes the current folder back to the
// program's folder.
class TempDrive {
  public:
    explicit TempDrive(char letter) : letter_(letter) { DriveMap().Map(letter, folder_.Root()); }

    // The Windows path of a path under the drive ("PROG\\BMP\\PIC.BMP").
    AnsiString Path(const std::string& relative) const {
        return std::string(1, letter_) + ":\\" + relative;
    }
    // Writes a file under the drive, making its folders.
    void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
        folder_.Write(HostRelative(relative), bytes);
    }
    void MakeFolder(const std::string& relative) const { folder_.Folder(HostRelative(relative)); }

  private:
    static std::string HostRelative(std::string relative) {
        std::replace(relative.begin(), relative.end(), '\\', '/');
        return relative;
    }

    char letter_;
    NamespaceGuard guard_;
    TempFolder folder_;
};

// Four regions, none of which holds the control's origin.
inline const char* const kRegionText[] = {
    "rect A 10,10 50,40",
    "rect B 60,10 100,40",
    "circle C 120,10 160,50",
    "rect D 10,60 50,90",
};

// The form at (100, 50) on the screen, the hot image at (8, 6) on the form, its pictures
// 300 × 220, the regions above read at the end of loading as the screens do, outlines off.
class HotZoneTest : public ::testing::Test {
  public:
    static constexpr int kLeft = 8, kTop = 6, kW = 300, kH = 220;

    HotZoneTest() {
        form = std::make_unique<TForm>();
        form->SetBounds(100, 50, 320, 240);
        form->OnPaint = [this](TObject*) { ++formPaints; };
        hot = std::make_unique<THotImg>(form.get());
        hot->SetLeft(kLeft);
        hot->SetTop(kTop);
        hot->SetShowRegions(false);
        TBitmap normal = Picture(kW, kH, NormalPixel);
        TBitmap lit = Picture(kW, kH, LitPixel);
        hot->SetImg(&normal);
        hot->SetImgH(&lit);
        for (const char* line : kRegionText) hot->Regions().Add(line);
        hot->Loaded();
        form->Show();
        h.Dispatch();
        Record();
    }

    // Writes every event of the control into the log as "Event:NAME", and the platform's
    // own press and release as "down" and "up".
    void Record() {
        auto rec = [this](const char* what) {
            return [this, what](TObject*, const AnsiString& id) {
                log.push_back(std::string(what) + ":" + id);
            };
        };
        hot->OnHit = rec("Hit");
        hot->OnHitUp = rec("HitUp");
        hot->OnDblHit = rec("DblHit");
        hot->OnEnter = rec("Enter");
        hot->OnOver = rec("Over");
        hot->OnLeave = rec("Leave");
        hot->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
            log.push_back("down");
        };
        hot->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
            log.push_back("up");
        };
    }

    // Input at points of the control.
    TPoint OnScreen(int x, int y) const { return hot->ClientToScreen({x, y}); }
    void Move(int x, int y) { h.MoveTo(OnScreen(x, y).X, OnScreen(x, y).Y); }
    void Press(int x, int y, TMouseButton b = mbLeft) {
        h.Press(OnScreen(x, y).X, OnScreen(x, y).Y, b);
    }
    void Release(int x, int y, TMouseButton b = mbLeft) {
        h.Release(OnScreen(x, y).X, OnScreen(x, y).Y, b);
    }

    TBitmap Shot() { return h.Snapshot(*form); }

    // Checks a window picture pixel by pixel: inside Box (control coordinates) it must come
    // from the highlighted picture when Lit, else from the normal one; outside, it must be
    // what Before shows.
    ::testing::AssertionResult OnlyBoxFrom(const TBitmap& before, const TBitmap& after,
                                           const TRect& box, bool lit) {
        for (int y = 0; y < after.Height(); ++y) {
            for (int x = 0; x < after.Width(); ++x) {
                const int cx = x - kLeft, cy = y - kTop;
                TColor want = box.Contains(cx, cy) ? (lit ? LitPixel(cx, cy) : NormalPixel(cx, cy))
                                                   : before.Pixel(x, y);
                if (after.Pixel(x, y) != want)
                    return ::testing::AssertionFailure()
                           << "window pixel (" << x << "," << y << ") is " << std::hex
                           << after.Pixel(x, y) << ", expected " << want;
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The picture shows the normal image everywhere but in the given boxes, which are lit.
    ::testing::AssertionResult ShowsLit(const TBitmap& shot,
                                        std::initializer_list<TRect> litBoxes) {
        for (int y = kTop; y < kTop + kH; ++y) {
            for (int x = kLeft; x < kLeft + kW; ++x) {
                const int cx = x - kLeft, cy = y - kTop;
                bool lit = false;
                for (const TRect& r : litBoxes) lit = lit || r.Contains(cx, cy);
                TColor want = lit ? LitPixel(cx, cy) : NormalPixel(cx, cy);
                if (shot.Pixel(x, y) != want)
                    return ::testing::AssertionFailure()
                           << "control pixel (" << cx << "," << cy << ") is " << std::hex
                           << shot.Pixel(x, y) << ", expected " << want;
            }
        }
        return ::testing::AssertionSuccess();
    }

    TRect Box(const char* name) const { return hot->GetRegionBounds(name); }

    Harness h;
    std::unique_ptr<TForm> form;
    std::unique_ptr<THotImg> hot;
    std::vector<std::string> log;
    int formPaints = 0;
};

} // namespace hotmap_test
