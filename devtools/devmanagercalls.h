#pragma once

#include "customsession.h"

#include <QString>

#include <exception>

// What the files of the development manager share: the texts and flags of
// the handler calls, and the session call that keeps why it failed.
namespace DevManagerCalls {

inline const QString CrLf = QStringLiteral("\r\n");

// Handler flags: what a read handler is asked for and answers when the item
// is open for update; what a write handler receives.
inline const QString FlagLock = QStringLiteral("1");
inline const QString FlagNoLock = QStringLiteral("2");

inline const QString NotConnected = QStringLiteral("Not connected");

// Runs one session call and, when it did not go through, leaves why in
// `reason`: what the component raised (some families let their errors
// through), else the session's last error, else `fallback`. A read that
// finds no record fails with an empty last error; with an empty fallback
// that leaves `reason` empty too.
template <typename Call>
bool Attempt(TCustomSession& session, Call&& call, QString& reason, const QString& fallback = QString())
{
    reason.clear();
    try {
        if (call())
            return true;
        reason = session.GetLastError();
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    }
    if (reason.isEmpty())
        reason = fallback;
    return false;
}

} // namespace DevManagerCalls
