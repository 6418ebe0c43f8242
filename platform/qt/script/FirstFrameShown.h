#pragma once
// The benchmarks' mark of a program's first frame, the same in kyrel's test build and in the
// bare toolkit window beside it: called in the loop's turn after the first paint, when the
// toolkit has flushed that paint to the window system. On X11 one round trip then makes sure
// the server has drawn it (it carries out requests in order); then the line
//   shown rss_kb=N page_faults=N
// goes out at once, with the process's resident memory and page faults at that moment. A build
// without the X client library's headers (KYREL_HAVE_XCB unset) leaves the round trip out.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#ifdef KYREL_HAVE_XCB
#include <xcb/xcb.h>
#endif

// The process's resident memory now, in kB, as the kernel counts it.
inline long ResidentKb() {
    long rssKb = 0;
    if (std::ifstream status("/proc/self/status"); status)
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0) rssKb = std::atol(line.c_str() + 6);
    return rssKb;
}

inline void PrintFirstFrameShown() {
#ifdef KYREL_HAVE_XCB
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        std::free(xcb_get_input_focus_reply(x11->connection(),
                                            xcb_get_input_focus(x11->connection()), nullptr));
#endif
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("shown rss_kb=%ld page_faults=%ld\n", ResidentKb(),
                usage.ru_minflt + usage.ru_majflt);
    std::fflush(stdout);
}
