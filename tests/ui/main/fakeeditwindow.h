#pragma once

#include "editwindow.h"

#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>

// A document window that records every call the main window makes and
// answers from what the test set: its capabilities, its names, its close
// answer, and a code that makes it raise.
class FakeEditWindow : public QWidget, public IEditWindow {
public:
    explicit FakeEditWindow(const QString& fileName = {}, const QString& itemName = {});
    ~FakeEditWindow() override;

    QStringList calls; // "can 1", "do 14", "do 14 BASIC BP X", "fetch 1", ...
    QSet<int> capabilities; // what can() grants
    QString buildCommand; // what fetch(fcBuildCommand) hands out (true when set)
    bool closeAnswer = true; // canClose
    int throwOn = -1; // a code whose can/doAction raises
    int refuseAction = -1; // an action code whose argument-less doAction answers false
    std::function<void(int action)> onAction; // told of every argument-less doAction
    bool throwOnCanClose = false;
    QString fileName, itemName;

    bool can(int action) override;
    bool canClose() override;
    bool fetch(int action, QString& value) override;
    bool setActive() override;
    bool contains(const QString& file, const QString& item) override;
    bool doAction(int action) override;
    bool doAction(int action, int params) override;
    bool doAction(int action, const QString& params) override;
    bool doAction(int action, const TFindInfo& findInfo) override;

private:
    void raiseFor(int code) const;
};
