#pragma once

#include "d3component.h"

#include <QMap>
#include <QStringList>

#include <functional>

// A scripted D3 class library: records every operation in `log` and answers
// from the state a test sets up.
struct FakeD3World {
    QStringList log;
    bool environmentAvailable = true;
    bool registered = false; // the automation probe's answer
    QMap<QString, QMap<QString, QString>> files; // file name -> id -> record
    QMap<QString, QStringList> selects; // select command -> ids
    QMap<QString, QString> outputs; // command -> captured output
    QStringList loadableSubroutines;
    std::function<void(const QString& Name, QVariantList& Args)> subroutine;
    QString failingOperation; // the first word of a logged operation that raises
    QString brokenMessage; // when set, every logged operation raises it
};

class FakeD3Library : public ID3ClassLibrary {
public:
    explicit FakeD3Library(FakeD3World& World)
        : fWorld(World)
    {
    }
    std::unique_ptr<ID3Environment> CreateEnvironment() override;
    std::shared_ptr<ID3DynamicArray> CreateDynamicArray() override;
    bool CanCreateAutomationObject(const QString& ClassName) override;

private:
    FakeD3World& fWorld;
};
