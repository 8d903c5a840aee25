#pragma once

#include <QString>
#include <stdexcept>

// Raised when a text cannot be turned into the value asked for (a date, a
// year, a colour name). The message is meant for the user.
class TConversionError : public std::runtime_error {
public:
    explicit TConversionError(const QString& message)
        : std::runtime_error(message.toStdString())
        , fMessage(message)
    {
    }

    const QString& message() const { return fMessage; }

private:
    QString fMessage;
};
