#pragma once
// Window message numbers and the few codes the front-end's windows answer with.
#include <cstdint>

constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_DISPLAYCHANGE = 0x007E;
constexpr unsigned WM_NCHITTEST = 0x0084;
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_TIMER = 0x0113;
constexpr unsigned WM_USER = 0x0400;

constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;

struct TMessage {
    unsigned Msg = 0;
    std::intptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

// Packs a screen point the way the system puts it into LParam.
inline std::intptr_t MakePointParam(int x, int y) {
    return static_cast<std::intptr_t>(
        (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16) |
        static_cast<std::uint16_t>(x));
}
inline int PointParamX(std::intptr_t l) {
    return static_cast<std::int16_t>(l & 0xFFFF);
}
inline int PointParamY(std::intptr_t l) {
    return static_cast<std::int16_t>((l >> 16) & 0xFFFF);
}

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Shift state bits.
enum : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64
};
using TShiftState = unsigned;

// Virtual key codes the front-end looks at.
constexpr unsigned VK_TAB = 0x09;
constexpr unsigned VK_RETURN = 0x0D;
constexpr unsigned VK_ESCAPE = 0x1B;
constexpr unsigned VK_SPACE = 0x20;
constexpr unsigned VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28;
constexpr unsigned VK_F1 = 0x70;
constexpr unsigned VK_F9 = 0x78;
constexpr unsigned VK_F12 = 0x7B;

// Cursor identifiers: the system's 16-bit signed numbers.
using TCursor = std::int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crHandPoint = -21;
