#include "XWindow.h"

#include <QGuiApplication>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Whether a window of this depth and visual takes the program's pixels as they are: 32 bits
// each, the low byte first (blue, green, red, then a byte the server ignores).
bool TakesOurPixels(xcb_connection_t* c, std::uint8_t depth, xcb_visualid_t visual) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    bool wordPerPixel = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth) wordPerPixel = f.data->bits_per_pixel == 32;
    if (!wordPerPixel) return false;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
                           v.data->blue_mask == 0xFF;
    return false;
}

class XPictureSender final : public IPictureSender {
  public:
    XPictureSender(xcb_connection_t* c, xcb_window_t window, std::uint8_t depth, bool shm)
        : c_(c), window_(window), depth_(depth), gc_(xcb_generate_id(c)), shm_(shm),
          maxBytes_(std::size_t(xcb_get_maximum_request_length(c)) * 4) {
        xcb_create_gc(c_, gc_, window_, 0, nullptr);
    }
    ~XPictureSender() override {
        Release();
        xcb_free_gc(c_, gc_);
    }

    // Memory shared with the server through a file of the program's (MIT-SHM 1.2): a change
    // then costs the program a request of a few bytes, and the server no copy through the
    // socket. The server may read a rectangle a little after it was asked to, and find newer
    // pixels there than when it was asked: those newer pixels have a request of their own
    // behind it, so what shows ends as what the window shows. Nothing waits for the server.
    QImage SharedPicture(int width, int height) override {
        if (!shm_ || width <= 0 || height <= 0) return {};
        if (!shared_ || width != sharedWidth_ || height != sharedHeight_) {
            Release();
            if (!Attach(width, height)) {
                shm_ = false;
                return {};
            }
        }
        return QImage(static_cast<uchar*>(shared_), width, height, qsizetype(width) * 4,
                      QImage::Format_RGB32);
    }

    void SendShared(const TRect& area) override {
        xcb_shm_put_image(
            c_, window_, gc_, std::uint16_t(sharedWidth_), std::uint16_t(sharedHeight_),
            std::uint16_t(area.Left), std::uint16_t(area.Top), std::uint16_t(area.Width()),
            std::uint16_t(area.Height()), std::int16_t(area.Left), std::int16_t(area.Top), depth_,
            XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
    }

    void Send(const TRect& area, const std::uint32_t* pixels) override {
        // A large rectangle goes as bands of rows, each within the server's request size.
        constexpr std::size_t kRequestHeader = 24;
        const std::size_t rowBytes = std::size_t(area.Width()) * 4;
        const int rowsPerRequest =
            int(std::clamp<std::size_t>((maxBytes_ - kRequestHeader) / rowBytes, 1, 0x7FFF));
        for (int y = area.Top; y < area.Bottom; y += rowsPerRequest) {
            const int rows = std::min(rowsPerRequest, area.Bottom - y);
            xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, std::uint16_t(area.Width()),
                          std::uint16_t(rows), std::int16_t(area.Left), std::int16_t(y), 0, depth_,
                          std::uint32_t(rowBytes * std::size_t(rows)),
                          reinterpret_cast<const std::uint8_t*>(
                              pixels + std::size_t(y - area.Top) * std::size_t(area.Width())));
        }
    }

    void Flush() override { xcb_flush(c_); }

  private:
    bool Attach(int width, int height) {
        const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
        const int fd = memfd_create("kyrel-window", MFD_CLOEXEC);
        if (fd < 0) return false;
        void* memory = MAP_FAILED;
        if (ftruncate(fd, off_t(bytes)) == 0)
            memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0);
        if (memory == MAP_FAILED) {
            close(fd);
            return false;
        }
        // The request takes the file and closes it once sent; the server maps it read-only.
        const xcb_shm_seg_t segment = xcb_generate_id(c_);
        xcb_generic_error_t* error =
            xcb_request_check(c_, xcb_shm_attach_fd_checked(c_, segment, fd, 1));
        if (error) {
            std::free(error);
            munmap(memory, bytes);
            return false;
        }
        shared_ = memory;
        sharedBytes_ = bytes;
        sharedWidth_ = width;
        sharedHeight_ = height;
        segment_ = segment;
        return true;
    }

    void Release() {
        if (!shared_) return;
        // The server reads what was asked before it lets go of its own mapping.
        xcb_shm_detach(c_, segment_);
        munmap(shared_, sharedBytes_);
        shared_ = nullptr;
    }

    xcb_connection_t* c_;
    xcb_window_t window_;
    std::uint8_t depth_;
    xcb_gcontext_t gc_;
    bool shm_;
    std::size_t maxBytes_;
    void* shared_ = nullptr;
    std::size_t sharedBytes_ = 0;
    int sharedWidth_ = 0, sharedHeight_ = 0;
    xcb_shm_seg_t segment_ = 0;
};

// Whether the server reads memory shared with it through a file (MIT-SHM 1.2).
bool SharesMemory(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (!shm || !shm->present) return false;
    xcb_shm_query_version_reply_t* version =
        xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr);
    const bool files = version && (version->major_version > 1 ||
                                   (version->major_version == 1 && version->minor_version >= 2));
    std::free(version);
    return files;
}

} // namespace

std::unique_ptr<IPictureSender> MakeXPictureSender(QWidget& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    const auto id = xcb_window_t(window.internalWinId());
    if (!x11 || !x11->connection() || !id) return nullptr;
    xcb_connection_t* c = x11->connection();
    // Asked once for each window the toolkit makes: a few round trips to the server.
    const auto geometryAsked = xcb_get_geometry(c, id);
    const auto attributesAsked = xcb_get_window_attributes(c, id);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, geometryAsked, nullptr);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, attributesAsked, nullptr);
    std::unique_ptr<IPictureSender> sender;
    if (geometry && attributes && TakesOurPixels(c, geometry->depth, attributes->visual))
        sender = std::make_unique<XPictureSender>(c, id, geometry->depth, SharesMemory(c));
    std::free(geometry);
    std::free(attributes);
    return sender;
}

bool XExposeWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!Exposed || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_EXPOSE) return false;
    const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
    Exposed(WId(expose->window), QRect(expose->x, expose->y, expose->width, expose->height));
    return false; // the toolkit goes on with it as ever
}
