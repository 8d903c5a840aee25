#pragma once

#include "devmanager.h"
#include "recordinginteraction.h"
#include "scriptedsession.h"
#include "tempdir.h"

#include <QApplication>
#include <QList>

#include <memory>

// The widgets need one application object for the whole test run.
QApplication& panelTestApp();

// A scripted session whose file lists can fail, category by category.
class PanelSession : public ScriptedSession {
public:
    using ScriptedSession::ScriptedSession;
    QList<int> failingLists; // TFileListFlags whose GetFileList answers false

    bool GetFileList(TFileListFlags Flags, QString& List) override;
};

// A development manager connected to a scripted session, its settings file
// in a fresh folder. Messages land in `ui`.
class ConnectedManager {
public:
    // `generalKeys` and `accountKeys` are ini lines for "General" and for the
    // account's section ("srv1 DEV").
    explicit ConnectedManager(const QString& accountKeys = {}, const QString& generalKeys = {},
                              int family = dbUniVerse);

    TDevManager& manager() { return *fManager; }
    PanelSession& session() { return *fSession; }

    TempDir dir;
    RecordingInteraction ui;

private:
    std::unique_ptr<TDevManager> fManager;
    PanelSession* fSession = nullptr;
};
