/*
 * Gives a screen's form and its hot image their shared starting properties, while the caller
 * passes what differs: name, bounds, pictures, region text and hit handler.
 */
#include "kyscreen.h"

void SetScreenForm(TForm& form, const AnsiString& name) {
    form.Name = name;
    form.BorderStyle = bsNone;
    form.SetCursor(crArrow);
    form.Caption = name;
    form.Scaled = false;
    form.Font.Name = "MS Sans Serif";
    form.Font.Height = -11;
}

void SetScreenHot(THotImg& hot, const TRect& bounds, const kyfiles::TScreenFile& normal,
                  const kyfiles::TScreenFile& lit, const char* regionText,
                  std::function<void(TObject*, const AnsiString&)> onHit) {
    hot.Name = "Hot";
    hot.SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    // Whatever the handler captures must outlive the hot image, which keeps it.
    hot.OnHit = std::move(onHit);
    hot.SetShowRegions(false);
    hot.SetImgName(normal.name);
    hot.SetImgHName(lit.name);
    hot.Regions().SetText(regionText);
}
