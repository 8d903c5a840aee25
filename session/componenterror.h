#pragma once

#include <QString>

#include <stdexcept>
#include <utility>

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

// Raised by a component bridge when the record (or field) asked for is not
// on the file. It is no failure of the connection: a read answers false and
// leaves the last error empty, so a caller can tell "no such record" from a
// read that went wrong.
class TRecordNotFound : public TComponentError {
public:
    TRecordNotFound()
        : TComponentError(QStringLiteral("Record not found"))
    {
    }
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

// Runs one session operation: clears `lastError`, asks `ready` whether the
// session can go on (it leaves its own reason when not) and runs the step
// guarded.
template <typename Ready, typename Step> bool RunSessionStep(QString& lastError, Ready&& ready, Step&& step)
{
    lastError.clear();
    if (!ready())
        return false;
    return GuardComponentCall(lastError, std::forward<Step>(step));
}

// Runs one read step: a record that is not on the file answers false (the
// caller keeps its last error empty); any other error passes on.
template <typename Step> bool MissingRecordAnswersFalse(Step&& step)
{
    try {
        return step();
    } catch (const TRecordNotFound&) {
        return false;
    }
}

// Runs one guarded read: a record that is not on the file answers false with
// `lastError` empty; any other error is kept as GuardComponentCall keeps it.
template <typename Step> bool GuardRecordRead(QString& lastError, Step&& step)
{
    lastError.clear();
    return GuardComponentCall(lastError, [&] { return MissingRecordAnswersFalse(step); });
}
