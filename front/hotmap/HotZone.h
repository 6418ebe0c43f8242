#pragma once
// A windowless control that turns a screen picture into live buttons: it keeps the
// picture's named regions, follows the pointer over them, lights them, switches the
// cursor, fires region events and repeats OnHit while a button is held on a repeating
// region. How the picture is drawn is left to a descendant, through four operations.
#include "Controls.h"
#include "Forms.h"
#include "HSRgnList.h"
#include "Strings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A region event: the control, and the region's (upper-case) name.
using THotNotifyEvent = std::function<void(TObject* Sender, const AnsiString& Id)>;

class TCustomHotZone : public TGraphicControl {
  public:
    explicit TCustomHotZone(TWinControl* parent = nullptr);
    ~TCustomHotZone() override;

    THotNotifyEvent OnHit;
    THotNotifyEvent OnHitUp;
    THotNotifyEvent OnDblHit;
    THotNotifyEvent OnOver;
    THotNotifyEvent OnEnter;
    THotNotifyEvent OnLeave;

    // The image-map text. The stored settings fill it in place before the end of loading;
    // at run time SetRegions replaces every region at once.
    TStrings& Regions() { return *regions_; }
    const TStrings& Regions() const { return *regions_; }
    void SetRegions(const TStrings& lines);
    bool ShowRegions() const { return showRegions_; }
    void SetShowRegions(bool show);
    int ClickDelay() const { return clickDelay_; }
    void SetClickDelay(int ms) { clickDelay_ = ms; }
    int RepDelay() const { return repDelay_; }
    void SetRepDelay(int ms) { repDelay_ = ms; }

    // Region states by name (first match, any case); unknown names are ignored.
    void IncludeRegionState(const AnsiString& name, std::uint8_t bits);
    void ExcludeRegionState(const AnsiString& name, std::uint8_t bits);
    void SetRegionState(const AnsiString& name, std::uint8_t state);
    std::uint8_t GetRegionState(const AnsiString& name) const;
    void SetAllRegionStates(std::uint8_t state);
    // Takes effect when the pointer next enters a region: nothing is redrawn now.
    void SetAllRegionCursors(TCursor cursor);
    TRect GetRegionBounds(const AnsiString& name) const;

    // ---- The keyboard, screen readers and the region overlay. None of it shows, nor
    // changes what a click does, until the keyboard is used or the overlay asked for.

    // The names the picture gives the regions ("ONOFF" is "Potencia"), for screen readers.
    void SetRegionLabels(std::vector<std::pair<AnsiString, AnsiString>> labels);
    // The regions that take a click now (rsActive), in reading order: rows top to bottom,
    // each row (regions side by side) left to right.
    std::vector<THSRgn*> ClickableRegions();
    // The region the keyboard is on, and whether its ring shows.
    THSRgn* FocusedRgn() const { return focusShown_ ? focusRgn_ : nullptr; }
    // The next clickable region in reading order, or the one before; the ring shows from
    // the first move on.
    void MoveFocus(bool backwards);
    // Clicks the region: the pointer's moving onto it, pressing and releasing, through the
    // application's input, exactly as a person's click comes. False when no such region.
    bool ClickRegion(const AnsiString& name);
    // The outlines of every region with its index and name over every hot image, for those
    // who make or mend a CD's image maps.
    static void SetRegionOverlay(bool on);
    static bool RegionOverlay();

    void DescribeAccessible(std::vector<TAccessible>& nodes) const override;

    bool Pressed() const { return pressed_; }
    THSRgn* HoverRgn() const { return hoverRgn_; }
    THSRgn* PressedRgn() const { return pressedRgn_; }
    THSRgnList& RgnList() { return *rgnList_; }
    const THSRgnList& RgnList() const { return *rgnList_; }
    const TTimer& RepeatTimer() const { return *repeatTimer_; }
    TCursor SavedCursor() const { return savedCursor_; }

    void Loaded() override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick() override;
    void MouseLeave() override;

  protected:
    // The picture, as the descendant holds it.
    virtual bool ImgEmpty() const = 0;
    virtual bool ImgHEmpty() const = 0;
    virtual void DrawImgRect(const TRect& r) = 0;
    virtual void DrawImgHRect(const TRect& r) = 0;

    // Draws the region's bounding box straight onto the surface, from the highlighted
    // picture when Lit, else from the normal one (with its outline when ShowRegions).
    void DrawRegion(const THSRgn* rgn, bool lit);
    // The pointer came onto the region (Over) or left it.
    void SetRegionHover(THSRgn* rgn, bool over);
    // Redraws a region after its state changed.
    void RefreshRegion(THSRgn* rgn);
    enum TStateChange { scInclude, scExclude, scAssign };
    void ChangeRegionState(THSRgn* rgn, std::uint8_t bits, TStateChange mode);
    void RepeatTick(TObject* sender);

  private:
    void Fire(const THotNotifyEvent& event, const THSRgn* rgn);
    // Whether the region shows its lit picture at rest: lit, or lit under the pointer.
    bool ShowsLit(const THSRgn* rgn) const;
    // The focus ring over a region, and the overlay's outline and label, drawn on top.
    void DrawMarks(const THSRgn* rgn);
    // A point of the region that hits it first, in client coordinates.
    std::optional<TPoint> PointIn(const THSRgn& rgn) const;
    void ApplyRegionCursor(const THSRgn* rgn);
    // Drops every reference into the region list, before it is rebuilt.
    void ForgetRegions();

    std::unique_ptr<TStringList> regions_ = std::make_unique<TStringList>();
    std::unique_ptr<THSRgnList> rgnList_ = std::make_unique<THSRgnList>();
    std::unique_ptr<TTimer> repeatTimer_;
    bool showRegions_ = true;
    int clickDelay_ = 0;
    int repDelay_ = 150;
    bool pressed_ = false;
    THSRgn* hoverRgn_ = nullptr;
    THSRgn* pressedRgn_ = nullptr;
    TCursor savedCursor_ = crDefault;
    // Counts the rebuilds of the region list, so that a wait that dispatched messages can
    // tell whether the region it holds still exists.
    unsigned listGeneration_ = 0;
    std::vector<std::pair<AnsiString, AnsiString>> labels_;
    THSRgn* focusRgn_ = nullptr;
    bool focusShown_ = false;
};
