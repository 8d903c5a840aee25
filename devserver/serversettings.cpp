/*
 * Turns command-line options into ServerSettings fields through one table. Each entry holds an
 * option's name, its usage text, whether its value must be whole or may be fractional seconds, its
 * inclusive range, and a function that stores the value. setOption finds the entry by exact name,
 * checks the parsed number against the kind and the range, and only then calls that entry's
 * function. optionsHelp walks the same table in the same order for the usage text. A new option
 * therefore needs only a new table entry, and both functions pick it up.
 */
#include "serversettings.h"

#include "protocol.h"

#include <cmath>
#include <limits>

namespace devserver {

namespace {

// Whole numbers (counts, bytes, keepalive seconds) or seconds with fractions.
enum class ValueKind { Whole, Seconds };

// One command-line option. The range is checked before apply is called, so apply may cast to int
// or shift without checks of its own.
struct SettingOption {
    const char* name;
    const char* value; // what the value is, for the usage text
    const char* help;
    ValueKind kind;
    double minimum;
    double maximum;
    void (*apply)(ServerSettings&, double);
};

// The bounds are doubles so that they compare directly with the parsed value. INT_MAX is exactly
// representable as a double, so a value above it fails the range test instead of overflowing in
// apply's int cast.
constexpr double kMaxInt = std::numeric_limits<int>::max();
constexpr double kMaxSeconds = 1e9;

// Converts seconds to milliseconds, rounded to the nearest one: 2.5 gives 2500 ms and 0.001 gives
// 1 ms. That is why options with a 0.001 minimum never become zero. The largest value, 1e9
// seconds, gives 1e12 ms, which fits in the rep of milliseconds.
ServerSettings::Duration seconds(double value)
{
    return ServerSettings::Duration(std::llround(value * 1000));
}

// Uses up to 12 significant digits, so the bounds print without an exponent or trailing zeros: 1e9
// shows as 1000000000, 0.001 as 0.001 and kMaxInt as 2147483647.
QString plainNumber(double value)
{
    return QString::number(value, 'g', 12);
}

// The table order is the order of the usage text. The keepalive options are in seconds but are
// Whole, so they refuse fractions. The memory options shift megabytes left by 20 in qint64, so
// their 1 << 20 maximum gives at most 2^40 bytes.
const SettingOption kOptions[] = {
    {"--max-connections", "N", "connections served at once (256)", ValueKind::Whole, 1, kMaxInt,
        [](ServerSettings& s, double v) { s.maxConnections = int(v); }},
    {"--max-login-packet", "BYTES", "largest packet before login (4096)", ValueKind::Whole, 64,
        double(qmproto::kMaxPacketBytes),
        [](ServerSettings& s, double v) { s.maxPacketBytesBeforeLogin = std::size_t(v); }},
    {"--login-timeout", "SECONDS", "close a connection not logged in by then (30)", ValueKind::Seconds,
        0.001, kMaxSeconds, [](ServerSettings& s, double v) { s.loginTimeout = seconds(v); }},
    {"--idle-timeout", "SECONDS", "close a connection silent for that long (28800)", ValueKind::Seconds,
        0.001, kMaxSeconds, [](ServerSettings& s, double v) { s.idleTimeout = seconds(v); }},
    {"--password-checks", "N", "password checks run at once, the rest queue (2)", ValueKind::Whole, 1,
        64, [](ServerSettings& s, double v) { s.concurrentPasswordChecks = int(v); }},
    {"--failed-login-delay", "SECONDS", "pause before answering a failed login (1)", ValueKind::Seconds,
        0, 60, [](ServerSettings& s, double v) { s.failedLoginDelay = seconds(v); }},
    {"--max-failed-logins", "N", "failed logins that close the connection (3)", ValueKind::Whole, 1,
        kMaxInt, [](ServerSettings& s, double v) { s.maxFailedLoginsPerConnection = int(v); }},
    {"--max-address-failures", "N", "failed logins from one address that block it (10)",
        ValueKind::Whole, 1, kMaxInt,
        [](ServerSettings& s, double v) { s.maxFailedLoginsPerAddress = int(v); }},
    {"--address-failure-window", "SECONDS", "time within which those failures count (60)",
        ValueKind::Seconds, 0.001, kMaxSeconds,
        [](ServerSettings& s, double v) { s.addressFailureWindow = seconds(v); }},
    {"--address-block", "SECONDS", "how long a blocked address is refused (60)", ValueKind::Seconds, 0,
        kMaxSeconds, [](ServerSettings& s, double v) { s.addressBlockTime = seconds(v); }},
    {"--keepalive-idle", "SECONDS", "TCP keepalive: silence before the first probe (60)",
        ValueKind::Whole, 1, 32767,
        [](ServerSettings& s, double v) { s.keepAliveIdle = std::chrono::seconds(int(v)); }},
    {"--keepalive-interval", "SECONDS", "TCP keepalive: time between probes (10)", ValueKind::Whole, 1,
        32767, [](ServerSettings& s, double v) { s.keepAliveInterval = std::chrono::seconds(int(v)); }},
    {"--keepalive-probes", "N", "TCP keepalive: unanswered probes that drop the peer (6)",
        ValueKind::Whole, 1, 127, [](ServerSettings& s, double v) { s.keepAliveProbes = int(v); }},
    {"--time-limit", "SECONDS", "time one command may run (60)", ValueKind::Seconds, 0.001, kMaxSeconds,
        [](ServerSettings& s, double v) { s.commandLimits.time = seconds(v); }},
    {"--memory-limit", "MB", "megabytes of intermediate strings one command may hold (256)",
        ValueKind::Whole, 1, 1 << 20,
        [](ServerSettings& s, double v) { s.commandLimits.stringBytes = qint64(v) << 20; }},
    {"--cache-memory", "MB", "megabytes of records queries keep in memory, 0 for none (1024)",
        ValueKind::Whole, 0, 1 << 20, [](ServerSettings& s, double v) { s.itemCacheBytes = qint64(v) << 20; }},
};

} // namespace

bool ServerSettings::setOption(const QString& option, const QString& value, QString* error)
{
    // The first entry whose name matches exactly is used. An option that matches no entry falls
    // through to the unknown-option message.
    for (const SettingOption& known : kOptions) {
        if (option != QLatin1String(known.name))
            continue;
        bool ok = false;
        const double number = value.toDouble(&ok);
        // A Whole value must have no fraction: "2.5" for --max-connections fails, while "3.0"
        // passes and is stored as 3. Seconds values skip this test.
        const bool whole = known.kind == ValueKind::Seconds || number == std::floor(number);
        // The range test is written negated so that NaN, which fails every comparison, is refused
        // too. A value outside the table's range leaves the settings untouched.
        if (!ok || !whole || !(number >= known.minimum && number <= known.maximum)) {
            if (error)
                *error = QStringLiteral("Invalid value for %1: %2 (%3 to %4)")
                             .arg(option, value, plainNumber(known.minimum), plainNumber(known.maximum));
            return false;
        }
        // Only a value that passed every check reaches apply, so a refused option changes nothing.
        known.apply(*this, number);
        return true;
    }
    // No entry matched, and the value is never parsed.
    if (error)
        *error = QStringLiteral("Unknown option ") + option;
    return false;
}

QString ServerSettings::optionsHelp()
{
    QString help;
    // Each line is two spaces, then the name and the value placeholder padded to 34 columns, then
    // the help text. leftJustified does not cut longer text, so a longer name only pushes its help
    // to the right.
    for (const SettingOption& known : kOptions)
        help += QStringLiteral("  ")
            + (QLatin1String(known.name) + QLatin1Char(' ') + QLatin1String(known.value)).leftJustified(34)
            + QLatin1String(known.help) + QLatin1Char('\n');
    return help;
}

} // namespace devserver
