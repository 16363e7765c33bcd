#pragma once

#include <Qt>
#include <cstdint>

// The shift-state byte delivered with every mouse event.
using TShiftState = std::uint8_t;

namespace shift {
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;
constexpr TShiftState ssLeft = 8;
constexpr TShiftState ssRight = 16;
constexpr TShiftState ssMiddle = 32;
constexpr TShiftState ssDouble = 64;
} // namespace shift

// Builds the byte from Qt's modifiers and the buttons held down.
TShiftState MakeShiftState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, bool doubleClick = false);
