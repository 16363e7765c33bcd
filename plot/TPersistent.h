#pragma once

#include <QString>
#include <stdexcept>

// The toolkit's assignment error: raised when an object cannot copy another.
class EAssignError : public std::runtime_error
{
public:
    explicit EAssignError(const QString &message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// An object that can be assigned from another and streamed as part of its owner.
// The default Assign asks the source to copy itself (AssignTo); when neither side
// knows the other, EAssignError is raised and the target stays unchanged.
class TPersistent
{
public:
    virtual ~TPersistent() = default;

    virtual void Assign(const TPersistent *source);
    virtual void AssignTo(TPersistent *dest) const;
    virtual QString ClassName() const { return QStringLiteral("TPersistent"); }

protected:
    TPersistent() = default;
    TPersistent(const TPersistent &) = delete;
    TPersistent &operator=(const TPersistent &) = delete;
};
