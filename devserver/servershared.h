#pragma once

#include "commandbudget.h"
#include "commandregistry.h"
#include "locktable.h"
#include "userstore.h"

#include <QString>

#include <atomic>

namespace devserver {

// What every connection of one server shares: the root folder, the users
// file, the lock table, the verbs and subroutines, the user numbers, the
// limits of each command, and whether the server is stopping.
struct ServerShared {
    explicit ServerShared(const QString& rootFolder)
        : root(rootFolder)
        , users(rootFolder)
    {
    }

    QString root;
    UserStore users;
    LockTable locks;
    CommandRegistry registry; // filled before the first connection, then read-only
    std::atomic<int> nextUserNumber{1};
    CommandLimits commandLimits; // set before the first connection
    std::atomic<bool> stopping{false}; // running commands stop when set
};

} // namespace devserver
