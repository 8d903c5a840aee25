#pragma once

#include "uocomponent.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <functional>

// A scripted UniObjects component: records every member call in `log` and
// answers from the state a test sets up.
struct FakeUOWorld {
    struct Block {
        QString Response;
        int Status = 0; // CommandStatus while this block is the current one
    };

    QStringList log;
    QStringList classNames; // automation classes that can be created
    int connectError = 0; // session Error after Connect
    bool refuseDatabaseType = false; // DatabaseType put raises
    QString serverAccountPath = QStringLiteral("/u/accounts/demo");
    QMap<QString, QMap<QString, QString>> files; // file name -> id -> record
    QMap<QString, int> lockHolders; // "FILE|id" -> user number
    QMap<QString, int> readErrors; // "FILE|id" -> the error number a read of it leaves
    QMap<QString, QList<Block>> commands; // command text -> its output blocks
    QString selectList; // what select list 0 holds
    std::function<void(const QString& Name, QStringList& Args)> subroutine;
    int sessionError = 0;
    // When set, every file operation, command and subroutine call from then
    // on fails with this error number (what a broken connection looks like).
    int brokenError = 0;
};

// A factory that makes a fake session object for the class names of the world.
class FakeUOFactory : public IUOComponentFactory {
public:
    explicit FakeUOFactory(FakeUOWorld& World)
        : fWorld(World)
    {
    }
    std::unique_ptr<IUOSession> CreateObject(const QString& ClassName) override;

private:
    FakeUOWorld& fWorld;
};
