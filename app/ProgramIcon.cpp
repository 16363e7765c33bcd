#include "ProgramIcon.h"

// A static library must register its resources itself; registering twice is harmless.
static void InitIconResources()
{
    Q_INIT_RESOURCE(qmvozo);
}

QIcon ProgramIcon()
{
    InitIconResources();
    return QIcon(QStringLiteral(":/qmvozo.png"));
}
