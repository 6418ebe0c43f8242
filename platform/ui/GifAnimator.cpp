#include "GifAnimator.h"

#include "Exceptions.h"
#include "GifDecoder.h"
#include "SysUtils.h"

#include <QImage>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>

namespace {

// Animation delays below this many hundredths are taken as a tenth of a second, as GIF
// viewers do: such pictures were made for viewers that could not go faster anyway.
constexpr int kShortestDelayCs = 2;
constexpr int kDefaultDelayMs = 100;
// Animations up to this many bytes of composed frames keep every frame once composed: a ball
// turning ten times a second then composes each frame once, not at every step.
constexpr std::size_t kKeptFramesBytes = std::size_t(4) << 20;

// The last small picture decoded is kept with the bytes it came from: the screens show one
// GIF in more than one place (the sections' titles on the cabin and on the menu), and
// comparing its bytes takes a fraction of decoding them again. A picture is kept only up to
// this many bytes of frames, and its bytes are compared whole.
constexpr std::size_t kRememberedBytes = std::size_t(256) << 10;

std::optional<GifPicture> Decode(const std::vector<std::uint8_t>& bytes, std::string& error) {
    static std::mutex lock;
    static std::vector<std::uint8_t> lastBytes;
    static std::optional<GifPicture> last;
    const std::lock_guard<std::mutex> guard(lock);
    if (last && lastBytes == bytes) return last;
    std::optional<GifPicture> picture = DecodeGif(bytes.data(), bytes.size(), error);
    if (!picture) return picture;
    std::size_t size = bytes.size();
    for (const GifFrameData& frame : picture->frames)
        size += frame.indices.size() + frame.colors.size() * sizeof(std::uint32_t);
    if (size <= kRememberedBytes) {
        lastBytes = bytes;
        last = picture;
    }
    return picture;
}

} // namespace

// ---------------------------------------------------------------- TGIFFrame

void TGIFFrame::SetDisposalMethod(TDisposalMethod method) {
    // Setting the same method again must not raise the generation, which would make the animator
    // recompose from frame 0.
    if (method == disposal_) return;
    disposal_ = method;
    if (owner_) owner_->Changed();
}

// ---------------------------------------------------------------- TGIFImage

void TGIFImage::LoadFromFile(const AnsiString& fileName) {
    LoadFromBytes(ReadFileBytes(fileName));
}

void TGIFImage::LoadFromBytes(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    std::optional<GifPicture> picture = Decode(bytes, error);
    if (!picture) throw EInvalidGraphic(error);

    std::vector<std::unique_ptr<TGIFFrame>> frames;
    for (GifFrameData& data : picture->frames) {
        auto frame = std::make_unique<TGIFFrame>();
        frame->owner_ = this;
        frame->bounds_ = data.bounds;
        frame->delayCs_ = data.delayCs;
        frame->transparentIndex_ = data.transparentIndex;
        frame->disposal_ = static_cast<TDisposalMethod>(data.disposal);
        frame->indices_ = std::move(data.indices);
        frame->colors_ = std::move(data.colors);
        frames.push_back(std::move(frame));
    }
    width_ = picture->width;
    height_ = picture->height;
    background_ = picture->background;
    frames_ = std::move(frames);
    Changed();
}

void TGIFImage::Clear() {
    width_ = height_ = 0;
    frames_.clear();
    Changed();
}

void TGIFImage::Changed() {
    // The generation rises before the callback, so a handler that composes at once already sees
    // the composition as outdated.
    ++generation_;
    if (OnChange) OnChange();
}

// ---------------------------------------------------------------- TRxGIFAnimator

TRxGIFAnimator::TRxGIFAnimator(TWinControl* parent)
    : TGraphicControl(parent), timer_(std::make_unique<TTimer>()) {
    timer_->SetEnabled(false);
    timer_->OnTimer = [this](TObject*) { TimerTick(); };
    // The image has room for one change handler and the animator takes it; assigning another would
    // cut off the index check, the timer update and the repaint.
    image_->OnChange = [this] { ImageChanged(); };
}

TRxGIFAnimator::~TRxGIFAnimator() = default;

void TRxGIFAnimator::ImageChanged() {
    // A new picture may have fewer frames than the old one, and Frames throws for an index past
    // the end.
    if (frameIndex_ >= image_->Count()) frameIndex_ = 0;
    UpdateTimer();
    Invalidate();
}

void TRxGIFAnimator::SetFrameIndex(int index) {
    if (index < 0 || index >= image_->Count() || index == frameIndex_) return;
    frameIndex_ = index;
    UpdateTimer();
    Invalidate();
    if (OnFrameChanged) OnFrameChanged(this);
}

void TRxGIFAnimator::SetAnimate(bool animate) {
    if (animate == animate_) return;
    animate_ = animate;
    UpdateTimer();
}

void TRxGIFAnimator::SetTransparent(bool transparent) {
    if (transparent == transparent_) return;
    transparent_ = transparent;
    Invalidate();
}

void TRxGIFAnimator::SetVisible(bool visible) {
    TGraphicControl::SetVisible(visible);
    UpdateTimer();
}

int TRxGIFAnimator::FrameDelayMs(int index) const {
    if (index < 0 || index >= image_->Count()) return kDefaultDelayMs;
    const int cs = image_->Frames(index).AnimationDelay();
    // A delay of 1 gives 100 ms, 2 gives 20 ms and 7 gives 70 ms.
    return cs < kShortestDelayCs ? kDefaultDelayMs : cs * 10;
}

// The timer runs only while there is something to see change: a hidden ball would
// otherwise keep the program busy ten times a second for nothing.
void TRxGIFAnimator::UpdateTimer() {
    const bool run = animate_ && Visible() && image_->Count() > 1;
    if (!run) {
        timer_->SetEnabled(false);
        return;
    }
    const int delay = FrameDelayMs(frameIndex_);
    if (timer_->Enabled() && timer_->Interval() == delay) return;
    timer_->SetInterval(delay);
    timer_->SetEnabled(true);
}

// With three frames, the tick after frame 2 computes 3 and wraps to 0 when looping; otherwise
// SetAnimate(false) stops the timer and frame 2 stays shown.
void TRxGIFAnimator::TimerTick() {
    int next = frameIndex_ + 1;
    if (next >= image_->Count()) {
        if (!loop_) {
            SetAnimate(false);
            return;
        }
        next = 0;
    }
    if (next == frameIndex_) return;
    frameIndex_ = next;
    // The next tick waits for this frame's own delay.
    timer_->SetInterval(FrameDelayMs(frameIndex_));
    Invalidate();
    if (OnFrameChanged) OnFrameChanged(this);
}

const TBitmap& TRxGIFAnimator::ComposedFrame() {
    const TGIFImage& image = *image_;
    if (image.Empty()) return composed_;
    const auto frame = std::size_t(frameIndex_);
    if (keptGeneration_ == image.Generation() && frame < kept_.size() && !kept_[frame].Empty())
        return kept_[frame];
    Compose(frameIndex_);
    const std::size_t bytes =
        std::size_t(image.Width()) * std::size_t(image.Height()) * 4 * std::size_t(image.Count());
    if (bytes <= kKeptFramesBytes) {
        if (keptGeneration_ != image.Generation() || kept_.size() != std::size_t(image.Count())) {
            kept_.assign(std::size_t(image.Count()), TBitmap());
            keptGeneration_ = image.Generation();
        }
        kept_[frame] = composed_; // shares its pixels until the next frame is drawn
    }
    return composed_;
}

void TRxGIFAnimator::Compose(int index) {
    const TGIFImage& image = *image_;
    QImage& canvas = composed_.Image();
    // With frame 4 composed, asking for 6 draws 5 and 6 on top, but asking for 2 starts over,
    // because drawing overwrites pixels that cannot be recovered.
    const bool fresh = composedGeneration_ != image.Generation() || composedIndex_ < 0 ||
                       index < composedIndex_ || canvas.width() != image.Width() ||
                       canvas.height() != image.Height();
    if (fresh) {
        canvas = QImage(image.Width(), image.Height(), QImage::Format_ARGB32_Premultiplied);
        if (canvas.isNull()) throw EInvalidGraphic("GIF image is too large");
        canvas.fill(0);
        composedIndex_ = -1;
        composedGeneration_ = image.Generation();
    }
    const TRect whole{0, 0, image.Width(), image.Height()};
    while (composedIndex_ < index) {
        // A frame's disposal is applied only when the next one is due, so between calls the canvas
        // still holds the shown frame.
        if (composedIndex_ >= 0) {
            const TGIFFrame& shown = image.Frames(composedIndex_);
            const TRect area = IntersectRect(shown.Bounds(), whole);
            if (shown.DisposalMethod() == dmRestoreBackground && !area.IsEmpty()) {
                for (int y = area.Top; y < area.Bottom; ++y)
                    std::fill_n(reinterpret_cast<QRgb*>(canvas.scanLine(y)) + area.Left,
                                area.Width(), QRgb(0));
            } else if (shown.DisposalMethod() == dmRestorePrevious) {
                canvas = beforeComposed_.Image().copy();
            }
        }
        ++composedIndex_;
        const TGIFFrame& frame = image.Frames(composedIndex_);
        // The copy must be taken after the previous frame's disposal and before this frame's
        // pixels. A later change of method raises the generation and rebuilds from frame 0, so the
        // copy exists whenever it is needed.
        if (frame.DisposalMethod() == dmRestorePrevious) beforeComposed_.Image() = canvas.copy();
        const TRect& b = frame.Bounds();
        const TRect area = IntersectRect(b, whole);
        for (int y = area.Top; y < area.Bottom; ++y) {
            // Rows are found relative to the frame, not the canvas: for a frame at left 5, top 10,
            // 20 wide, canvas pixel (7, 12) reads index 2 * 20 + 2 = 42.
            const std::uint8_t* in = frame.indices_.data() + std::size_t(y - b.Top) * b.Width();
            auto* out = reinterpret_cast<QRgb*>(canvas.scanLine(y));
            for (int x = area.Left; x < area.Right; ++x) {
                const int i = in[x - b.Left];
                // Skipping the pixel keeps what earlier frames left there. An index is never
                // negative, so -1 matches nothing and the whole frame is drawn.
                if (i == frame.transparentIndex_) continue;
                // An index beyond the colour table draws black, as the format's readers do.
                out[x] = std::size_t(i) < frame.colors_.size() ? frame.colors_[std::size_t(i)]
                                                               : 0xFF000000u;
            }
        }
    }
}

void TRxGIFAnimator::Paint() {
    if (image_->Empty()) return;
    const TBitmap& frame = ComposedFrame();
    TCanvas& c = Canvas();
    // The fill has to come before the frame, whose see-through pixels then show the background
    // colour.
    if (!transparent_) {
        c.Brush.Color = image_->BackgroundColor();
        c.Brush.Style = bsSolid;
        c.FillRect(Rect(0, 0, image_->Width(), image_->Height()));
    }
    c.Draw(0, 0, frame);
}
