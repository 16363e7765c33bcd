/*
 * Implements the default assignment handshake: Assign hands the copy to the source's AssignTo,
 * whose base version only throws EAssignError.
 */
#include "TPersistent.h"

EAssignError::EAssignError(const QString &message) : std::runtime_error(message.toStdString()) {}

void TPersistent::Assign(const TPersistent *source)
{
    if (!source)
        throw EAssignError(QStringLiteral("Cannot assign a nil to a %1.").arg(ClassName()));
    source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent *dest) const
{
    throw EAssignError(QStringLiteral("Cannot assign a %1 to a %2.").arg(ClassName(), dest->ClassName()));
}
