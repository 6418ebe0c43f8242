#pragma once
// What a screen reader is told of a window's controls: each as a node with its role, its
// name, what it shows, its states, where it lies, and what pressing it does. A control may
// stand for several nodes (the named regions of an image map) or for none. The host turns
// the nodes into the desktop's accessibility objects; the program only describes.
#include "Types.h"

#include <functional>
#include <vector>

struct TAccessible {
    enum TRole { Window, Button, List, ListItem, Label };
    TRole role = Label;
    AnsiString name;  // Windows-1252, as the screens say it
    AnsiString value; // what a label shows; a list's selected title
    TRect bounds{};   // in the client coordinates of the top-level window
    bool focused = false, pressed = false, selected = false;
    std::vector<TAccessible> children;
    // What a press does: exactly what a click there does. Null for what cannot be pressed.
    std::function<void()> press;
};
