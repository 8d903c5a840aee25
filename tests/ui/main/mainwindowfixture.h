#pragma once

#include "recordinginteraction.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>

class FakeEditWindow;
class ScriptedSession;
class TFMain;

// A main window working in a fresh folder (its settings file, its
// connection history), with a recording interaction. Source editors are
// fake windows unless a test keeps the real ones.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the main window; `realEditors` keeps the real source editor.
    void makeMain(bool realEditors = false);
    // Connects the main window to a scripted session of the given family.
    void connectScripted(int family = 0);
    // Opens a fake document window as the active one.
    FakeEditWindow* addFake(const QString& fileName = "BP", const QString& itemName = "PROG");

    TempDir dir;
    QString oldDir;
    RecordingInteraction ui;
    std::unique_ptr<TFMain> main;
    ScriptedSession* session = nullptr;
    QList<FakeEditWindow*> created; // every fake the source-editor factory made
};
