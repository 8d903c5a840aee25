#pragma once

#include <QString>

#include <stdexcept>

// An error raised by a vendor client component (or by the bridge to it). The
// sessions catch it where an operation reports failures through its last
// error, and let it pass where the caller is meant to see it.
class TComponentError : public std::runtime_error {
public:
    explicit TComponentError(const QString& message)
        : std::runtime_error(message.toStdString())
        , fMessage(message)
    {
    }

    QString message() const { return fMessage; }

private:
    QString fMessage;
};

// Runs one guarded step of a session operation: an error raised inside it
// becomes `lastError` and the step answers false.
template <typename Step> bool GuardComponentCall(QString& lastError, Step&& step)
{
    try {
        return step();
    } catch (const TComponentError& e) {
        lastError = e.message();
    } catch (const std::exception& e) {
        lastError = QString::fromUtf8(e.what());
    }
    return false;
}
