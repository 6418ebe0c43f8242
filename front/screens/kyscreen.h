#pragma once
// What every screen's form and hot image are made with, as the forms store them: the form
// borderless, with the arrow, its name as its caption, unscaled, in MS Sans Serif of height
// -11; its hot image named Hot, its regions not outlined, with its two pictures and its
// region text, reporting its hits to the screen.
#include "Forms.h"
#include "HotImg.h"
#include "kyfiles.h"

#include <functional>

void SetScreenForm(TForm& form, const AnsiString& name);

void SetScreenHot(THotImg& hot, const TRect& bounds, const kyfiles::TScreenFile& normal,
                  const kyfiles::TScreenFile& lit, const char* regionText,
                  std::function<void(TObject*, const AnsiString&)> onHit);
