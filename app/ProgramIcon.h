#pragma once

#include <QIcon>

// The program's icon, from the library's resources (registered on first use).
QIcon ProgramIcon();
