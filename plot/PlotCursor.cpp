/*
 * Maps toolkit cursor ids to Qt shapes and holds one override cursor per TAppCursor, set through
 * Qt's override-cursor stack.
 */
#include "PlotCursor.h"

#include <QCursor>
#include <QGuiApplication>

Qt::CursorShape CursorShapeOf(std::int16_t id)
{
    switch (id) {
    // Several ids share a shape (-11 and -17, -13 and -18, -5 and -22); ids not listed, such as
    // -2, give the arrow.
    case -1: return Qt::BlankCursor;
    case -3: return Qt::CrossCursor;
    case -4: return Qt::IBeamCursor;
    case -5: return Qt::SizeAllCursor;
    case -6: return Qt::SizeBDiagCursor;
    case -7: return Qt::SizeVerCursor;
    case -8: return Qt::SizeFDiagCursor;
    case -9: return Qt::SizeHorCursor;
    case -10: return Qt::UpArrowCursor;
    case -11: return Qt::WaitCursor;
    case -12: return Qt::DragMoveCursor;
    case -13: return Qt::ForbiddenCursor;
    case -14: return Qt::SplitHCursor;
    case -15: return Qt::SplitVCursor;
    case -16: return Qt::DragCopyCursor;
    case -17: return Qt::WaitCursor;
    case -18: return Qt::ForbiddenCursor;
    case -19: return Qt::BusyCursor;
    case -20: return Qt::WhatsThisCursor;
    case -21: return Qt::PointingHandCursor;
    case -22: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

void TAppCursor::Set(std::int16_t id)
{
    if (id == cursors::crDefault) {
        // qGuiApp is null when no application object exists; the flag is cleared either way.
        if (m_overridden && qGuiApp)
            QGuiApplication::restoreOverrideCursor();
        m_overridden = false;
        return;
    }
    const QCursor cursor(CursorShapeOf(id));
    // Replacing the top entry instead of pushing another means one restore undoes any number of
    // Set calls.
    if (m_overridden)
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
    m_overridden = true;
}
