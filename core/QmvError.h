#pragma once

#include <QString>
#include <stdexcept>

// A failure the user is told about: the message is shown as it is by the
// application's top-level error handler.
class QmvError : public std::runtime_error {
public:
    explicit QmvError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &Message() const { return message_; }

private:
    QString message_;
};
