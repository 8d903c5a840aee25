#pragma once

#include <QString>

#include <stdexcept>

// Raised while a language definition cannot be turned into a language (a
// required key is missing). The message is meant for the user.
class TDefinitionError : public std::runtime_error {
public:
    explicit TDefinitionError(const QString& message)
        : std::runtime_error(message.toStdString())
        , fMessage(message)
    {
    }

    const QString& message() const { return fMessage; }

private:
    QString fMessage;
};
