#pragma once

#include "consolecompletion.h"
#include "consolehistory.h"
#include "consolerunner.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class IEditorDialogs;
class IInteraction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TBasicMemo;
class TDevManager;

// The "Console" panel: a command line on the connected account. Output is
// appended with its marks shown as in the editor; a command that asks for
// input shows its prompt inline and the next line typed is its answer.
// Escape (or Ctrl+Break) and Stop end a command that waits. Up and Down walk
// the account's history, Tab completes verbs and file names. Copy, Find and
// Save Output (as a record or a local file) work on the output.
class TfConsole : public QWidget {
    Q_OBJECT
public:
    explicit TfConsole(QWidget* parent = nullptr);

    // The manager whose session runs the commands (none: nothing runs).
    void setManager(TDevManager* manager);
    // Where messages and the item-name and local-file dialogs come from.
    void setInteraction(IInteraction* interaction, IEditorDialogs* dialogs);

    // The account's history (oldest first); OnHistoryChanged gets it after
    // every command.
    void setHistory(const QStringList& entries);
    QStringList history() const { return fHistory.entries(); }
    std::function<void(const QStringList&)> OnHistoryChanged;
    // Reads the account's verbs and file names for completion.
    void loadCompletion();

    // Runs a command as if typed (its output follows the line); while a
    // command waits the line is its answer. False when it was refused or
    // failed (the reason is in the output).
    bool enter(const QString& line);
    // Ends the command that waits for input.
    void stop();
    bool waiting() const { return fRunner.waiting(); }
    bool running() const { return fRunning; }

    void focusCommandLine();
    void clearOutput();
    QString outputText() const;
    void copy();
    // Finds the text onwards from the caret (from the start when at the end).
    bool find(const QString& text);
    bool saveOutputAsRecord();
    bool saveOutputLocal();
    bool saveOutputLocal(const QString& path);

    QLineEdit* commandEdit() const { return fCommandEdit; }
    TBasicMemo* memo() const { return fMemo; }
    QPushButton* stopButton() const { return fStopButton; }
    QProgressBar* busyIndicator() const { return fBusy; }
    QLabel* stateLabel() const { return fState; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void runTyped();
    bool startCommand(const QString& line);
    bool answerPrompt(const QString& line);
    bool showStep(bool ok, const TCommandStep& step, const QString& error);
    void append(const QString& text);
    void setRunning(bool running);
    void completeWord();
    bool commandLineKey(int key, Qt::KeyboardModifiers modifiers);

    TDevManager* fManager = nullptr;
    IInteraction* fInteraction = nullptr;
    IEditorDialogs* fDialogs = nullptr;
    TConsoleRunner fRunner;
    TConsoleHistory fHistory;
    TConsoleCompletion fCompletion;
    bool fRunning = false;
    QString fLocalPath;
    QString fRecordFile, fRecordItem;
    int fRecordFileNo = 0;

    TBasicMemo* fMemo = nullptr;
    QLineEdit* fCommandEdit = nullptr;
    QLineEdit* fFindEdit = nullptr;
    QPushButton* fStopButton = nullptr;
    QToolButton* fSaveButton = nullptr;
    QProgressBar* fBusy = nullptr;
    QLabel* fState = nullptr;
    QLabel* fPrompt = nullptr;
};
