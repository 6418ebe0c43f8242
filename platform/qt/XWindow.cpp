#include "XWindow.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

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
    XPictureSender(xcb_connection_t* c, xcb_window_t window, std::uint8_t depth)
        : c_(c), window_(window), depth_(depth), gc_(xcb_generate_id(c)),
          maxBytes_(std::size_t(xcb_get_maximum_request_length(c)) * 4) {
        xcb_create_gc(c_, gc_, window_, 0, nullptr);
    }
    ~XPictureSender() override { xcb_free_gc(c_, gc_); }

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
    xcb_connection_t* c_;
    xcb_window_t window_;
    std::uint8_t depth_;
    xcb_gcontext_t gc_;
    std::size_t maxBytes_;
};

} // namespace

std::unique_ptr<IPictureSender> MakeXPictureSender(QWidget& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    const auto id = xcb_window_t(window.internalWinId());
    if (!x11 || !x11->connection() || !id) return nullptr;
    xcb_connection_t* c = x11->connection();
    // Asked once for each window the toolkit makes: two round trips to the server.
    const auto geometryAsked = xcb_get_geometry(c, id);
    const auto attributesAsked = xcb_get_window_attributes(c, id);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, geometryAsked, nullptr);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, attributesAsked, nullptr);
    std::unique_ptr<IPictureSender> sender;
    if (geometry && attributes && TakesOurPixels(c, geometry->depth, attributes->visual))
        sender = std::make_unique<XPictureSender>(c, id, geometry->depth);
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
