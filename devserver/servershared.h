#pragma once

#include "commandregistry.h"
#include "locktable.h"
#include "userstore.h"

#include <QString>

#include <atomic>

namespace devserver {

// What every connection of one server shares: the root folder, the users
// file, the lock table, the verbs and subroutines, and the user numbers.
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
};

} // namespace devserver
