#pragma once

#include "commandbudget.h"

#include <QString>

#include <chrono>
#include <cstddef>

namespace devserver {

// The limits that keep one server usable under load and against hostile
// clients. The defaults suit a development server on a shared machine;
// tests lower them so that long reproductions stay fast.
struct ServerSettings {
    using Duration = std::chrono::milliseconds;

    // Connections served at once; one more is closed at once and logged.
    int maxConnections = 256;
    // How long accept waits before trying again when the process is out of
    // file descriptors.
    Duration acceptRetryDelay{100};

    // Largest packet before login (a LOGIN needs a few hundred bytes).
    std::size_t maxPacketBytesBeforeLogin = 4096;
    // A connection that has not logged in by then is closed.
    Duration loginTimeout = std::chrono::seconds(30);
    // A logged-in connection that sends nothing for this long is closed.
    Duration idleTimeout = std::chrono::hours(8);

    // Password checks (64 MiB each) that run at once; more wait their turn.
    int concurrentPasswordChecks = 2;
    // Pause before answering a failed login.
    Duration failedLoginDelay = std::chrono::seconds(1);
    // Failed logins that close the connection.
    int maxFailedLoginsPerConnection = 3;
    // Failed logins from one address within the window that block the
    // address for the block time.
    int maxFailedLoginsPerAddress = 10;
    Duration addressFailureWindow = std::chrono::minutes(1);
    Duration addressBlockTime = std::chrono::minutes(1);

    // TCP keepalive: probes start after the idle time and repeat at the
    // interval; a peer that answers none of them is dropped (about two
    // minutes by default), which frees the locks of a vanished client.
    std::chrono::seconds keepAliveIdle{60};
    std::chrono::seconds keepAliveInterval{10};
    int keepAliveProbes = 6;

    // What one command may use (time, bytes of intermediate strings).
    CommandLimits commandLimits;

    // Bytes of records that queries keep in memory (0 keeps none).
    qint64 itemCacheBytes = qint64(1) << 30;

    // Sets one setting from a command-line option ("--max-connections" and
    // "10"); durations are in seconds, fractions allowed. False, with the
    // reason in `error`, for an unknown option or a value out of range.
    bool setOption(const QString& option, const QString& value, QString* error = nullptr);
    // One line per option for the usage text.
    static QString optionsHelp();
};

} // namespace devserver
