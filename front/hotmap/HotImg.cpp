#include "HotImg.h"

#include "SysUtils.h"
#include "WinPath.h"

THotImg::THotImg(TWinControl* parent) : TCustomHotZone(parent) {
    const AnsiString dir = ExtractFilePath(ParamStr(0));
    searchPath_ = dir + "BMP\\;" + dir + ";" + dir + "16M\\";
}

THotImg::~THotImg() = default;

// ---------------------------------------------------------------- pictures

void THotImg::SetImg(const TBitmap* bitmap) {
    img_->Assign(bitmap);
    if (!img_->Empty()) SetBounds(Left(), Top(), img_->Width(), img_->Height());
    Invalidate();
}

void THotImg::SetImgH(const TBitmap* bitmap) {
    imgH_->Assign(bitmap);
    Invalidate();
}

AnsiString THotImg::ResolveImageFile(const AnsiString& name) const {
    if (name.empty() || FileExists(name)) return name;
    // The screens' stored names are paths on the machine the screens were drawn on; only
    // their file names mean anything here.
    const AnsiString file = ExtractFileName(name);
    if (FileExists(file)) return file;
    std::size_t start = 0;
    while (start <= searchPath_.size()) {
        std::size_t end = searchPath_.find(';', start);
        if (end == AnsiString::npos) end = searchPath_.size();
        const AnsiString folder = searchPath_.substr(start, end - start);
        start = end + 1;
        // An empty entry names no folder (it would be the root of the current drive).
        if (folder.empty()) continue;
        const char last = folder.back();
        const AnsiString candidate = folder + (last == '\\' || last == ':' ? "" : "\\") + file;
        if (FileExists(candidate)) return candidate;
    }
    return AnsiString();
}

void THotImg::ReadPicture(TBitmap& bitmap, const AnsiString& fileName) {
    // Cleared on failure too: one unreadable file must not stop all later drawing.
    readingPicture_ = true;
    try {
        bitmap.LoadFromFile(fileName);
    } catch (...) {
        readingPicture_ = false;
        throw;
    }
    readingPicture_ = false;
}

void THotImg::LoadImg(const AnsiString& fileName) {
    ReadPicture(*img_, fileName);
}
void THotImg::LoadImgH(const AnsiString& fileName) {
    ReadPicture(*imgH_, fileName);
}

void THotImg::SetImgName(const AnsiString& name) {
    const AnsiString file = ResolveImageFile(name);
    if (file.empty())
        img_->Clear();
    else
        LoadImg(file);
    imgName_ = file;
    Invalidate();
}

void THotImg::SetImgHName(const AnsiString& name) {
    const AnsiString file = ResolveImageFile(name);
    if (file.empty())
        imgH_->Clear();
    else
        LoadImgH(file);
    imgHName_ = file;
    Invalidate();
}

const std::vector<TColor>* THotImg::GetPalette() const {
    return img_->HasPalette() ? &img_->Palette() : nullptr;
}

// ---------------------------------------------------------------- drawing

bool THotImg::Opaque() const {
    return !readingPicture_ && !img_->Empty() && !img_->SeeThrough() && img_->Width() >= Width() &&
           img_->Height() >= Height();
}

void THotImg::DrawImgRect(const TRect& r) {
    if (readingPicture_) return;
    if (r == ClientRect())
        Canvas().Draw(0, 0, *img_);
    else
        CopyBitmapRect(img_.get(), r);
}

void THotImg::DrawImgHRect(const TRect& r) {
    if (readingPicture_) return;
    CopyBitmapRect(imgH_.get(), r);
}

void THotImg::CopyBitmapRect(const TBitmap* bitmap, const TRect& r) {
    if (!bitmap || bitmap->Empty()) return;
    // The surfaces are true colour, so a palettised picture needs no palette selected
    // around the copy. Where the box reaches past a smaller bitmap, what is on the
    // surface stays.
    Canvas().CopyRect(r, *bitmap, r);
}
