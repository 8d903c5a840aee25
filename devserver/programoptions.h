#pragma once

#include "serversettings.h"

#include <QString>

namespace devserver {

// The options of the torvane-devserver program.
struct ProgramOptions {
    QString root;
    QString address = QStringLiteral("127.0.0.1");
    int port = 4243;
    QString setPasswordUser;
    QString createAccountName;
    bool help = false;
    ServerSettings settings;
};

// Reads the program's arguments. False, with the reason in `error` (empty
// when the usage text says enough), for an unknown option, a missing or
// empty value, a value that is not valid UTF-8, or no --root.
bool parseProgramOptions(int argc, const char* const* argv, ProgramOptions& options, QString* error);

} // namespace devserver
