"""Reads kyrel's windows over the desktop's accessibility bus, as a screen reader does, and
uses them as one would: the cabin's buttons, names, roles and states, a Tab that moves the
focus, the power switch's press action, the lever's, and the menu's list.
Run by accessibility_e2e.sh with the program started on a private display and bus."""
import subprocess
import sys
import time

import pyatspi


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def wait_for(what, probe, seconds=15):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    fail("waited %d s for %s" % (seconds, what))


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "kyrel":
            return app
    return None


def nodes(node):
    yield node
    for child in node:
        if child is not None:
            yield from nodes(child)


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def frame(app):
    frames = [n for n in app if n is not None and n.getRoleName() == "frame"]
    return frames[0] if frames else None


def buttons(app):
    f = frame(app)
    return [n for n in nodes(f) if n.getRoleName() == "push button"] if f else []


def named(app, name):
    for b in buttons(app):
        if b.name == name:
            return b
    return None


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("%s has no press action: %s" % (node.name, names))
    action.doAction(names.index("Press"))


app = wait_for("the program on the accessibility bus", application)

# The cabin, off: one window named as the screen, one button, nothing focused yet.
cabin = wait_for("the cabin's window", lambda: frame(app))
if cabin.name != "Cabina":
    fail("the window is named %r, not 'Cabina'" % cabin.name)
names = [b.name for b in buttons(app)]
if names != ["Potencia"]:
    fail("the cabin off offers %s, not the power switch alone" % names)
power = named(app, "Potencia")
if "focusable" not in states(power) or "focused" in states(power):
    fail("the power switch before any key: %s" % sorted(states(power)))
x, y, w, h = power.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
if w <= 0 or h <= 0:
    fail("the power switch has no place on the screen: %s" % ((x, y, w, h),))

# Tab rings the power switch: the reader hears it focused.
subprocess.run(["xdotool", "key", "Tab"], check=True)
wait_for("the power switch focused after Tab",
         lambda: "focused" in states(named(app, "Potencia") or power))

# Its press action is a click: the cabin powers on and offers its buttons, with the clock.
press(named(app, "Potencia"))
# (The sensor's eye is a button only while it is open.)
ready = ["E-mail", "Potencia", "Subir", "Bajar", "Abrir"]
wait_for("the cabin ready with %s" % ready,
         lambda: [b.name for b in buttons(app) if b.name != "Sensor"] == ready)
labels = {n.name for n in nodes(frame(app)) if n.getRoleName() == "label"}
if "Tiempo" not in labels:
    fail("the LED clock is not a label named 'Tiempo': %s" % sorted(labels))

# The lever opens the menu: a window of its own name with the list of the section's titles.
press(named(app, "Abrir"))
menu = wait_for("the menu's window", lambda: frame(app) if frame(app).name == "Men\u00fa" else None)
lists = [n for n in nodes(menu) if n.getRoleName() == "list"]
if len(lists) != 1 or lists[0].name != "Contenido":
    fail("the menu's list: %s" % [(l.name, l.childCount) for l in lists])
items = [n for n in lists[0] if n is not None]
if not items or any(i.getRoleName() != "list item" or not i.name for i in items):
    fail("the menu's list items: %s" % [(i.getRoleName(), i.name) for i in items])
selected = [i.name for i in items if "selected" in states(i)]
if len(selected) != 1:
    fail("one title of the menu is selected, not %s" % selected)
print("ok: %s; %d titles, %r selected" % (", ".join(ready), len(items), selected[0]))
