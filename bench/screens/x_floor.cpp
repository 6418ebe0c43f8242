// The least a window that changes a 40 x 40 box ten times a second can cost on this machine
// without any toolkit: a bare X window of the ready cabin's size, woken by a timer, that
// sends the box's pixels in a new colour at each tick and nothing else. Prints the processor
// time of the process over the measured stretch, in % of one core, as toolkit_floor does. A
// line "shown" marks the window's first showing, a line "measuring" the stretch's start.
// Usage:
//   x_floor [SECONDS]    (run it in an X session; toolkit_floor.sh gives it an Xvfb)
#include <xcb/xcb.h>

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

double Ms(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "x_floor: no X display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const xcb_window_t window = xcb_generate_id(x);
    const std::uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(x, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 640, 480, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_map_window(x, window);
    const xcb_gcontext_t gc = xcb_generate_id(x);
    xcb_create_gc(x, gc, window, 0, nullptr);
    xcb_flush(x);

    const int timer = timerfd_create(CLOCK_MONOTONIC, 0);
    const itimerspec every100ms{{0, 100'000'000}, {0, 100'000'000}};
    timerfd_settime(timer, 0, &every100ms, nullptr);
    pollfd fds[] = {{xcb_get_file_descriptor(x), POLLIN, 0}, {timer, POLLIN, 0}};
    std::vector<std::uint32_t> box(40 * 40);
    const int warmUp = 10; // a second to settle first
    double startCpu = 0, startWall = 0;
    bool shown = false;
    for (int tick = 0;;) {
        poll(fds, 2, -1);
        while (xcb_generic_event_t* e = xcb_poll_for_event(x)) {
            if ((e->response_type & 0x7F) == XCB_EXPOSE && !shown) {
                shown = true;
                std::puts("shown");
                std::fflush(stdout);
            }
            std::free(e);
        }
        if (!(fds[1].revents & POLLIN)) continue;
        std::uint64_t expired = 0;
        if (read(timer, &expired, sizeof expired) != sizeof expired) continue;
        ++tick;
        for (std::size_t i = 0; i < box.size(); ++i) box[i] = std::uint32_t(tick * 0x10305 + i);
        xcb_put_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, 40, 40, 260, 120, 0,
                      screen->root_depth, std::uint32_t(box.size() * 4),
                      reinterpret_cast<const std::uint8_t*>(box.data()));
        xcb_flush(x);
        if (tick == warmUp) {
            std::puts("measuring");
            std::fflush(stdout);
            startCpu = Ms(CLOCK_PROCESS_CPUTIME_ID);
            startWall = Ms(CLOCK_MONOTONIC);
        } else if (tick == warmUp + seconds * 10) {
            const double wall = Ms(CLOCK_MONOTONIC) - startWall;
            std::printf("%.3f%% of a core over %.1f s (10 boxes of 40 x 40 a second)\n",
                        (Ms(CLOCK_PROCESS_CPUTIME_ID) - startCpu) / wall * 100, wall / 1000.0);
            break;
        }
    }
    xcb_disconnect(x);
    return 0;
}
