/*
 * Packs Qt's modifier keys, held mouse buttons and the double-click flag into one shift-state
 * byte, one bit each.
 */
#include "ShiftState.h"

TShiftState MakeShiftState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, bool doubleClick)
{
    TShiftState s = 0;
    if (mods & Qt::ShiftModifier) s |= shift::ssShift;
    if (mods & Qt::AltModifier) s |= shift::ssAlt;
    if (mods & Qt::ControlModifier) s |= shift::ssCtrl;
    // Only the left, right and middle buttons count; any other button leaves no bit.
    if (buttons & Qt::LeftButton) s |= shift::ssLeft;
    if (buttons & Qt::RightButton) s |= shift::ssRight;
    if (buttons & Qt::MiddleButton) s |= shift::ssMiddle;
    if (doubleClick) s |= shift::ssDouble;
    return s;
}
