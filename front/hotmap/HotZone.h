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
};
