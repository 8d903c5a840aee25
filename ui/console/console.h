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
// appended with its marks shown as in the editor (field marks as line
// breaks); a command that asks for input shows its prompt inline and the
// next line typed is its answer. Escape (or Ctrl+Break) and Stop end a
// command that waits. Up and Down walk the account's history, Tab completes
// verbs and file names. Copy, Find and Save Output (as a record or a local
// file) work on the output (consoleoutput.cpp).
class TfConsole : public QWidget {
    Q_OBJECT
public:
    explicit TfConsole(QWidget* parent = nullptr);

    // The manager whose session runs the commands (none: nothing runs).
    void setManager(TDevManager* manager);
    // The session may have changed (a new connection): the next command
    // asks the server for the wide terminal again.
    void sessionChanged();
    // Where messages and the item-name and local-file dialogs come from.
    void setInteraction(IInteraction* interaction, IEditorDialogs* dialogs);

    // The account's history (oldest first); OnHistoryChanged gets it after
    // every command.
    void setHistory(const QStringList& entries);
    QStringList history() const { return fHistory.entries(); }
    std::function<void(const QStringList&)> OnHistoryChanged;
    // Reads the account's verbs and file names for completion; false with
    // the reason in the output when they could not be read.
    bool loadCompletion();

    // The line as typed: while a command waits it is the answer, else it
    // runs as a command. False when it was refused or failed (the reason is
    // in the output).
    bool enter(const QString& line);
    // Runs a command whatever waits: a command waiting for input is ended first.
    bool runCommand(const QString& line);
    // Ends the command that waits for input.
    void stop();
    bool waiting() const { return fRunner.waiting(); }
    // A command has started and has not finished (it may wait for input).
    bool running() const { return fRunning; }

    void focusCommandLine();
    void clearOutput();
    QString outputText() const;
    // The selection, or the whole output when nothing is selected.
    void copy();
    // Finds the text onwards from the caret, from the top again once past
    // the last match.
    bool find(const QString& text);
    bool saveOutputAsRecord();
    bool saveOutputLocal();
    bool saveOutputLocal(const QString& path, QString& error);

    QLineEdit* commandEdit() const { return fCommandEdit; }
    QLineEdit* findEdit() const { return fFindEdit; }
    TBasicMemo* memo() const { return fMemo; }
    QPushButton* stopButton() const { return fStopButton; }
    QProgressBar* busyIndicator() const { return fBusy; }
    QLabel* stateLabel() const { return fState; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TState { Idle, Busy, Waiting };

    void buildLayout();
    QWidget* buildToolbar();
    QWidget* buildCommandLine();
    void runTyped();
    bool endedMeanwhile(const QString& line);
    bool startCommand(const QString& line);
    bool answerPrompt(const QString& line);
    bool showStep(bool ok, const TCommandStep& step, const QString& error);
    void append(const QString& text);
    void setState(TState state);
    void completeWord();
    bool commandLineKey(int key, Qt::KeyboardModifiers modifiers);
    bool isStopKey(int key, Qt::KeyboardModifiers modifiers) const;

    TDevManager* fManager = nullptr;
    IInteraction* fInteraction = nullptr;
    IEditorDialogs* fDialogs = nullptr;
    TConsoleRunner fRunner;
    TConsoleHistory fHistory;
    TConsoleCompletion fCompletion;
    bool fRunning = false;
    QString fLocalPath; // where the output was last saved
    QString fRecordFile; // the file the output was last saved in

    TBasicMemo* fMemo = nullptr;
    QLineEdit* fCommandEdit = nullptr;
    QLineEdit* fFindEdit = nullptr;
    QPushButton* fStopButton = nullptr;
    QToolButton* fSaveButton = nullptr;
    QProgressBar* fBusy = nullptr;
    QLabel* fState = nullptr;
    QLabel* fPrompt = nullptr;
};
