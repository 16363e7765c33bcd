#pragma once

#include <Qt>

#include <cstdint>

// Cursor ids of the toolkit the plot's stored designs use (0 is the default cursor).
namespace cursors {
constexpr std::int16_t crDefault = 0;
constexpr std::int16_t crCross = -3;
constexpr std::int16_t crHandPoint = -21;
} // namespace cursors

// The Qt shape of a toolkit cursor id; unknown ids give the arrow.
Qt::CursorShape CursorShapeOf(std::int16_t id);

// The application-wide cursor while a gesture lasts. Set(crDefault) removes
// the override; one still set when the owner goes is removed too, so a plot
// that dies in the middle of a drag leaves no cursor behind.
class TAppCursor {
public:
    TAppCursor() = default;
    ~TAppCursor() { Set(cursors::crDefault); }
    TAppCursor(const TAppCursor &) = delete;
    TAppCursor &operator=(const TAppCursor &) = delete;

    void Set(std::int16_t id);
    bool Overridden() const { return m_overridden; }

private:
    bool m_overridden = false;
};
