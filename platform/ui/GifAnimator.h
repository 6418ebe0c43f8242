#pragma once
// The animated picture control of the component pack the screens were drawn with: a GIF
// image of one or more frames, shown one frame at a time on the parent's surface and, when
// animated, stepped by a timer at each frame's own delay. The frames are composed as a GIF
// viewer composes them, each frame's disposal method saying what becomes of its area before
// the next one is drawn, so a screen can change those methods after loading.
#include "Controls.h"
#include "Forms.h"
#include "Graphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// What becomes of a frame's area before the next frame is drawn; the values are the GIF's.
enum TDisposalMethod {
    dmUndefined = 0,         // as dmLeave
    dmLeave = 1,             // the frame stays under the next one
    dmRestoreBackground = 2, // the area is cleared to the background
    dmRestorePrevious = 3    // the area goes back to what it showed before the frame
};

class TGIFImage;

class TGIFFrame {
  public:
    // Where the frame lies in the picture; it may cover only part of it.
    const TRect& Bounds() const { return bounds_; }
    // Hundredths of a second the frame stays before the next one.
    int AnimationDelay() const { return delayCs_; }
    // The palette index drawn as see-through, or -1.
    int TransparentIndex() const { return transparentIndex_; }
    TDisposalMethod DisposalMethod() const { return disposal_; }
    void SetDisposalMethod(TDisposalMethod method);

  private:
    friend class TGIFImage;
    friend class TRxGIFAnimator;
    TGIFImage* owner_ = nullptr;
    TRect bounds_;
    int delayCs_ = 0;
    int transparentIndex_ = -1;
    TDisposalMethod disposal_ = dmUndefined;
    std::vector<std::uint8_t> indices_; // bounds_.Width() * bounds_.Height()
    std::vector<std::uint32_t> colors_; // the frame's colour table as 0xAARRGGBB, opaque
};

class TGIFImage {
  public:
    TGIFImage() = default;
    TGIFImage(const TGIFImage&) = delete;
    TGIFImage& operator=(const TGIFImage&) = delete;

    // Reads a GIF file named by a Windows path. Raises EFOpenError when the file cannot be
    // opened and EInvalidGraphic when it holds no GIF picture; the image is then unchanged.
    void LoadFromFile(const AnsiString& fileName);
    void LoadFromBytes(const std::vector<std::uint8_t>& bytes);
    void Clear();

    bool Empty() const { return frames_.empty(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return static_cast<int>(frames_.size()); }
    TGIFFrame& Frames(int index) { return *frames_.at(static_cast<std::size_t>(index)); }
    const TGIFFrame& Frames(int index) const {
        return *frames_.at(static_cast<std::size_t>(index));
    }
    // The colour the picture shows where no frame has drawn, when it is not see-through.
    TColor BackgroundColor() const { return background_; }

    // Counts the changes of what the frames look like (loading, disposal methods).
    unsigned Generation() const { return generation_; }
    // Called after every such change.
    std::function<void()> OnChange;

  private:
    friend class TGIFFrame;
    void Changed();

    int width_ = 0;
    int height_ = 0;
    TColor background_ = clBlack;
    std::vector<std::unique_ptr<TGIFFrame>> frames_;
    unsigned generation_ = 0;
};

class TRxGIFAnimator : public TGraphicControl {
  public:
    explicit TRxGIFAnimator(TWinControl* parent = nullptr);
    ~TRxGIFAnimator() override;

    TGIFImage& Image() { return *image_; }
    const TGIFImage& Image() const { return *image_; }

    // The frame shown. Values outside the image's frames are ignored.
    int FrameIndex() const { return frameIndex_; }
    void SetFrameIndex(int index);
    // Steps through the frames at their delays while the control is visible.
    bool Animate() const { return animate_; }
    void SetAnimate(bool animate);
    // When set, the frames' transparent pixels and the cleared background show what lies
    // beneath the control; otherwise they show the picture's background colour.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    // After the last frame the animation starts again from the first; otherwise it stops.
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // Called whenever another frame is shown.
    TNotifyEvent OnFrameChanged;

    // How long the frame at the index stays, in milliseconds, as the animation times it.
    int FrameDelayMs(int index) const;
    // The shown frame composed with what the earlier frames left, see-through where nothing
    // is drawn (alpha 0).
    const TBitmap& ComposedFrame();

    void SetVisible(bool visible) override;
    void Paint() override;

  private:
    void ImageChanged();
    void UpdateTimer();
    void TimerTick();
    void Compose(int index);

    std::unique_ptr<TGIFImage> image_ = std::make_unique<TGIFImage>();
    std::unique_ptr<TTimer> timer_;
    int frameIndex_ = 0;
    bool animate_ = false;
    bool transparent_ = true;
    bool loop_ = true;

    // The composition of frames 0..composedIndex_ as of the image's composedGeneration_.
    TBitmap composed_;
    // Each frame as composed, as of the image's keptGeneration_, for pictures small enough
    // (an empty bitmap for a frame not composed yet).
    std::vector<TBitmap> kept_;
    unsigned keptGeneration_ = 0;
    TBitmap beforeComposed_; // what composed_ held before its last frame was drawn
    int composedIndex_ = -1;
    unsigned composedGeneration_ = 0;
};
