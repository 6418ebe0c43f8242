#pragma once
// The hot zone control every screen holds: a picture in two bitmaps, the normal one and
// the highlighted one in which every button, light and lever is drawn lit. Lighting a
// region copies its box from the highlighted picture; unlighting copies it back.
#include "Graphics.h"
#include "HotZone.h"

#include <memory>
#include <vector>

class THotImg : public TCustomHotZone {
  public:
    explicit THotImg(TWinControl* parent = nullptr);
    ~THotImg() override;

    const TBitmap& Img() const { return *img_; }
    // A copy of the bitmap (none empties the picture); a non-empty one sets the size.
    void SetImg(const TBitmap* bitmap);
    const TBitmap& ImgH() const { return *imgH_; }
    void SetImgH(const TBitmap* bitmap);

    // The file each picture was read from, as found; empty when none.
    const AnsiString& ImgName() const { return imgName_; }
    // Finds the file (the name as written, else its bare file name in the current folder
    // and along SearchPath) and reads it. A name found nowhere empties the picture; a file
    // that is no bitmap raises the reading error and leaves the picture as it was.
    void SetImgName(const AnsiString& name);
    const AnsiString& ImgHName() const { return imgHName_; }
    void SetImgHName(const AnsiString& name);

    // The folders searched for pictures, separated by ";": BMP\ beside the program, the
    // program's folder, 16M\ beside the program.
    const AnsiString& SearchPath() const { return searchPath_; }
    // A picture file is being read. (Not the control's own loading of its settings,
    // which TControl::Loading reports.)
    bool Loading() const { return readingPicture_; }

    // The colours the normal picture was drawn with, for a display that needs a palette;
    // null when the picture is empty or true colour.
    const std::vector<TColor>* GetPalette() const;

    // A picture without see-through pixels that covers the control draws all of it.
    bool Opaque() const override;

  protected:
    bool ImgEmpty() const override { return img_->Empty(); }
    bool ImgHEmpty() const override { return imgH_->Empty(); }
    void DrawImgRect(const TRect& r) override;
    void DrawImgHRect(const TRect& r) override;

    // Copies the rectangle from the bitmap to the same place on the control, unscaled.
    void CopyBitmapRect(const TBitmap* bitmap, const TRect& r);
    void LoadImg(const AnsiString& fileName);
    void LoadImgH(const AnsiString& fileName);

  private:
    // The file a picture name stands for, or empty.
    AnsiString ResolveImageFile(const AnsiString& name) const;
    void ReadPicture(TBitmap& bitmap, const AnsiString& fileName);

    std::unique_ptr<TBitmap> img_ = std::make_unique<TBitmap>();
    std::unique_ptr<TBitmap> imgH_ = std::make_unique<TBitmap>();
    AnsiString imgName_;
    AnsiString imgHName_;
    AnsiString searchPath_;
    bool readingPicture_ = false;
};
