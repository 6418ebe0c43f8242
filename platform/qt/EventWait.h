#pragma once
// The program's wait for work in the toolkit's event loop: one turn of the loop that sleeps
// until an event of the toolkit's comes (input, a posted event, a timer or socket of its own)
// or the program's deadline passes, and dispatches what came.
#include <QTimer>

#include <memory>
#include <optional>

class EventWait {
  public:
    // Needs a QCoreApplication; the waits are then made on the thread that made it.
    EventWait();
    ~EventWait();
    EventWait(const EventWait&) = delete;
    EventWait& operator=(const EventWait&) = delete;

    // One turn: sleeps at most timeoutMs (without one, until an event), then dispatches.
    void Turn(std::optional<int> timeoutMs);

  private:
    // Where the toolkit's loop is built on GLib's main context the turn is made on that context
    // itself, the deadline joined to the loop's own timeout: a timer of the toolkit's for the
    // deadline would cost its setting up, its event and its taking down at every wake-up, about
    // a tenth of the ready cabin's wake-up. Elsewhere the toolkit waits, with a timer for the
    // deadline.
    struct Glib;
    std::unique_ptr<Glib> glib_;
    std::unique_ptr<QTimer> wake_;
};
