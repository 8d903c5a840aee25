#pragma once

#include "jrcscomponent.h"

#include <QMap>
#include <QStringList>

#include <functional>

// A scripted jBASE remote connection component: records every operation in
// `log` and answers from the state a test sets up.
struct FakeJWorld {
    QStringList log;
    bool available = true;
    bool refuseConnect = false;
    QMap<QString, QMap<QString, QString>> files; // file name -> id -> record
    QString readError; // when set, every record read raises it
    QMap<QString, QString> outputs; // command -> captured output
    QMap<QString, QStringList> selects; // command -> ids of the returned list
    std::function<void(const QString& Name, QVariantList& Args)> subroutine;
    QString brokenMessage; // when set, every write, delete, command and call raises it
};

class FakeJComponent : public IjComponent {
public:
    explicit FakeJComponent(FakeJWorld& World)
        : fWorld(World)
    {
    }
    std::unique_ptr<IjConnection> CreateConnection() override;
    std::shared_ptr<IjDynArray> CreateDynArray() override;

private:
    FakeJWorld& fWorld;
};
