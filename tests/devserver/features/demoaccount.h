#pragma once

#include "account.h"
#include "commandregistry.h"
#include "locktable.h"
#include "selectlists.h"
#include "tempdir.h"

#include <memory>

// A fresh copy of the shipped demo account in a temporary server root, and
// one connection context per simulated user on it.
class DemoAccount {
public:
    DemoAccount();

    devserver::Account& account() { return *m_account; }
    const devserver::CommandRegistry& registry() const { return m_registry; }
    devserver::LockTable& locks() { return m_locks; }
    const QString& root() const { return m_rootPath; }

    // The context of user `userNumber` (1, 2, ...), made on first use.
    devserver::CommandContext& user(int userNumber);

    devserver::CommandResult execute(const QString& line, int userNumber = 1);

private:
    TempDir m_dir;
    QString m_rootPath;
    std::optional<devserver::Account> m_account;
    devserver::CommandRegistry m_registry;
    devserver::LockTable m_locks;
    std::map<int, std::unique_ptr<devserver::SelectLists>> m_lists;
    std::map<int, devserver::CommandContext> m_contexts;
};

// Copies a folder tree; false when the source is missing.
bool copyTree(const QString& from, const QString& to);
