#pragma once

#include <QString>

#include <optional>

// The password for --server: the environment variable TORVANE_PASSWORD, or
// typed on the terminal without echo. Never an argument, so that it shows in
// no process list and no shell history. Nothing when there is no variable
// and no terminal to ask on.
std::optional<QString> lintPassword();
