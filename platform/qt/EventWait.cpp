#include "EventWait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <glib.h>

#include <vector>

struct EventWait::Glib {
    GMainContext* context = g_main_context_default();
    std::vector<GPollFD> polled = std::vector<GPollFD>(16);
    // One turn, as the toolkit's loop makes it, with the deadline in its timeout; false when
    // the context is another thread's.
    bool Turn(std::optional<int> timeoutMs);
};

EventWait::EventWait() : wake_(std::make_unique<QTimer>()) {
    wake_->setSingleShot(true);
    wake_->setTimerType(Qt::PreciseTimer);
    QObject::connect(wake_.get(), &QTimer::timeout, [] {});
    // The toolkit's main thread runs GLib's default context (without QT_NO_GLIB).
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
        loop && loop->inherits("QEventDispatcherGlib"))
        glib_ = std::make_unique<Glib>();
}

EventWait::~EventWait() = default;

void EventWait::Turn(std::optional<int> timeoutMs) {
    if (glib_ && glib_->Turn(timeoutMs)) return;
    if (timeoutMs) wake_->start(*timeoutMs);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    wake_->stop();
}

bool EventWait::Glib::Turn(std::optional<int> timeoutMs) {
    if (!g_main_context_acquire(context)) return false;
    // What the toolkit tells of its turns goes on as well: its connection to the X server
    // sends what it holds before the loop blocks.
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    gint priority = 0;
    const bool ready = g_main_context_prepare(context, &priority);
    gint timeout = -1;
    gint count;
    while ((count = g_main_context_query(context, priority, &timeout, polled.data(),
                                         gint(polled.size()))) > gint(polled.size()))
        polled.resize(std::size_t(count));
    // The program's deadline comes before anything of the loop's own.
    bool oursFirst = false;
    if (ready) {
        timeout = 0;
    } else if (timeoutMs && (timeout < 0 || *timeoutMs < timeout)) {
        timeout = *timeoutMs;
        oursFirst = true;
    }
    if (timeout != 0) emit loop->aboutToBlock();
    const int polledReady =
        g_main_context_get_poll_func(context)(polled.data(), guint(count), timeout);
    if (timeout != 0) emit loop->awake();
    // Woken by the program's deadline alone, with no descriptor ready, no source of the loop's
    // can be: each told its time in the query, and work from another thread wakes the poll.
    // Asking each of them again would be the larger part of an idle wake-up's cost here.
    if (!(oursFirst && polledReady == 0) &&
        g_main_context_check(context, priority, polled.data(), count))
        g_main_context_dispatch(context);
    g_main_context_release(context);
    return true;
}
