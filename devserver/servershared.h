#pragma once

#include "commandbudget.h"
#include "commandregistry.h"
#include "itemcache.h"
#include "locktable.h"
#include "loginthrottle.h"
#include "serversettings.h"
#include "sessiondirectory.h"
#include "userstore.h"

#include <QString>

#include <atomic>

namespace devserver {

// What every connection of one server shares: the root folder, the limits,
// the users file, the failed logins of each address, the lock table, the
// verbs and subroutines, the user numbers, the limits of each command, the
// ids and records that queries keep in memory, and whether the server is
// stopping.
struct ServerShared {
    explicit ServerShared(const QString& rootFolder, const ServerSettings& serverSettings = {})
        : root(rootFolder)
        , settings(serverSettings)
        , users(rootFolder, serverSettings.concurrentPasswordChecks)
        , loginThrottle(serverSettings.maxFailedLoginsPerAddress, serverSettings.addressFailureWindow,
                        serverSettings.addressBlockTime)
        , commandLimits(serverSettings.commandLimits)
        , itemCache(serverSettings.itemCacheBytes)
    {
    }

    QString root;
    const ServerSettings settings;
    UserStore users;
    LoginThrottle loginThrottle;
    LockTable locks;
    SessionDirectory sessions; // who is logged in, by user number
    CommandRegistry registry; // filled before the first connection, then read-only
    std::atomic<int> nextUserNumber{1};
    CommandLimits commandLimits; // from the settings; tests may change it before the first connection
    ItemCache itemCache;
    std::atomic<bool> stopping{false}; // running commands stop when set
};

} // namespace devserver
