#include "console.h"

#include "basicmemo.h"
#include "devmanager.h"
#include "editordialogs.h"
#include "findinfo.h"
#include "interaction.h"
#include "memotextcommands.h"
#include "recordlines.h"
#include "saveundername.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfConsole::TfConsole(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Console"));
    buildLayout();
    setRunning(false);
}

void TfConsole::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QWidget(this);
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    fState = new QLabel(toolbar);
    fBusy = new QProgressBar(toolbar);
    fBusy->setRange(0, 0);
    fBusy->setMaximumWidth(80);
    fBusy->setTextVisible(false);
    fStopButton = new QPushButton(QStringLiteral("Stop"), toolbar);
    fStopButton->setToolTip(QStringLiteral("End the command (Escape)"));
    auto* copyButton = new QPushButton(QStringLiteral("Copy"), toolbar);
    fFindEdit = new QLineEdit(toolbar);
    fFindEdit->setPlaceholderText(QStringLiteral("Find"));
    fFindEdit->setMaximumWidth(160);
    auto* findButton = new QPushButton(QStringLiteral("Find"), toolbar);
    fSaveButton = new QToolButton(toolbar);
    fSaveButton->setText(QStringLiteral("Save Output"));
    fSaveButton->setPopupMode(QToolButton::InstantPopup);
    auto* saveMenu = new QMenu(fSaveButton);
    saveMenu->addAction(QStringLiteral("As Record..."), this, [this] { saveOutputAsRecord(); });
    saveMenu->addAction(QStringLiteral("Local File..."), this, [this] { saveOutputLocal(); });
    fSaveButton->setMenu(saveMenu);
    auto* clearButton = new QPushButton(QStringLiteral("Clear"), toolbar);
    for (QWidget* widget : std::initializer_list<QWidget*> { fBusy, fState })
        tools->addWidget(widget);
    tools->addStretch(1);
    for (QWidget* widget : std::initializer_list<QWidget*> {
             fStopButton, copyButton, fFindEdit, findButton, fSaveButton, clearButton })
        tools->addWidget(widget);
    connect(fStopButton, &QPushButton::clicked, this, [this] { stop(); });
    connect(copyButton, &QPushButton::clicked, this, [this] { copy(); });
    connect(findButton, &QPushButton::clicked, this, [this] { find(fFindEdit->text()); });
    connect(fFindEdit, &QLineEdit::returnPressed, this, [this] { find(fFindEdit->text()); });
    connect(clearButton, &QPushButton::clicked, this, [this] { clearOutput(); });

    fMemo = new TBasicMemo(this);
    fMemo->setMemoWordWrap(false);
    fMemo->setReadOnly(true);
    fMemo->setGutterVisible(false);

    auto* commandPanel = new QWidget(this);
    auto* commandLayout = new QHBoxLayout(commandPanel);
    commandLayout->setContentsMargins(4, 2, 4, 2);
    fPrompt = new QLabel(QStringLiteral(">"), commandPanel);
    fCommandEdit = new QLineEdit(commandPanel);
    fCommandEdit->setPlaceholderText(QStringLiteral("Command (Up/Down: history, Tab: complete)"));
    fCommandEdit->installEventFilter(this);
    commandLayout->addWidget(fPrompt);
    commandLayout->addWidget(fCommandEdit, 1);
    connect(fCommandEdit, &QLineEdit::returnPressed, this, [this] { runTyped(); });

    layout->addWidget(toolbar);
    layout->addWidget(fMemo, 1);
    layout->addWidget(commandPanel);
}

void TfConsole::setManager(TDevManager* manager) { fManager = manager; }

void TfConsole::setInteraction(IInteraction* interaction, IEditorDialogs* dialogs)
{
    fInteraction = interaction;
    fDialogs = dialogs;
}

void TfConsole::setHistory(const QStringList& entries) { fHistory.setEntries(entries); }

void TfConsole::loadCompletion()
{
    QString error;
    if (fManager && fManager->Session())
        fCompletion.load(*fManager->Session(), error);
}

// --- Running

void TfConsole::runTyped()
{
    const QString line = fCommandEdit->text();
    fCommandEdit->clear();
    enter(line);
}

bool TfConsole::enter(const QString& line)
{
    TCustomSession* session = fManager ? fManager->Session() : nullptr;
    if (session != fRunner.session())
        fRunner.setSession(session);
    if (fRunning && !fRunner.waiting()) {
        // Another request went to the server meanwhile, which ends a waiting command.
        // The line was meant as an answer: it is not run as a command.
        append(QStringLiteral("\n[Ended: the server was asked something else while the command waited]\n"));
        setRunning(false);
        fCommandEdit->setText(line);
        return false;
    }
    return fRunner.waiting() ? answerPrompt(line) : startCommand(line);
}

bool TfConsole::startCommand(const QString& line)
{
    if (line.trimmed().isEmpty())
        return false;
    fHistory.add(line);
    if (OnHistoryChanged)
        OnHistoryChanged(fHistory.entries());
    append(QStringLiteral("> ") + line.trimmed() + QLatin1Char('\n'));
    setRunning(true);
    TCommandStep step;
    QString error;
    const bool ok = fRunner.start(line.trimmed(), step, error);
    return showStep(ok, step, error);
}

// The answer follows its prompt on the same line, as typed on a terminal.
bool TfConsole::answerPrompt(const QString& line)
{
    append(line + QLatin1Char('\n'));
    setRunning(true);
    TCommandStep step;
    QString error;
    const bool ok = fRunner.answer(line, step, error);
    return showStep(ok, step, error);
}

void TfConsole::stop()
{
    if (!fRunner.waiting())
        return;
    TCommandStep step;
    QString error;
    const bool ok = fRunner.stop(step, error);
    append(QStringLiteral("\n[Ended]\n"));
    showStep(ok, step, error);
}

// Shows what a step brought; a finished command ends with a line end so the
// next command starts on a line of its own.
bool TfConsole::showStep(bool ok, const TCommandStep& step, const QString& error)
{
    QString text = QString(step.Output).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!ok)
        text = error;
    if (!step.WaitingForInput && !text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    append(text);
    setRunning(ok && step.WaitingForInput);
    return ok;
}

// The output is read-only to the user, not to the console.
void TfConsole::append(const QString& text)
{
    if (text.isEmpty())
        return;
    fMemo->setReadOnly(false);
    fMemo->append(text);
    fMemo->setReadOnly(true);
    const int last = fMemo->lines() - 1;
    fMemo->setCursorPosition(last, int(fMemo->text(last).size()));
    fMemo->ensureLineVisible(last);
}

void TfConsole::setRunning(bool running)
{
    fRunning = running;
    fBusy->setVisible(running);
    fStopButton->setEnabled(running);
    fState->setText(
        running ? QStringLiteral("Waiting for input: type the answer and press Enter") : QString());
    fPrompt->setText(running ? QStringLiteral("?") : QStringLiteral(">"));
    // The indicator shows before a long command blocks the window.
    fBusy->repaint();
}

// --- Keys of the command line

bool TfConsole::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fCommandEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (commandLineKey(key->key(), key->modifiers()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TfConsole::commandLineKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    if (key == Qt::Key_Escape || key == Qt::Key_Cancel || (control && key == Qt::Key_Pause)) {
        stop();
        return true;
    }
    if (fRunner.waiting())
        return false;
    switch (key) {
    case Qt::Key_Up:
        fCommandEdit->setText(fHistory.previous(fCommandEdit->text()));
        return true;
    case Qt::Key_Down:
        fCommandEdit->setText(fHistory.next(fCommandEdit->text()));
        return true;
    case Qt::Key_Tab:
        completeWord();
        return true;
    default:
        return false;
    }
}

void TfConsole::completeWord()
{
    QString line = fCommandEdit->text();
    int cursor = fCommandEdit->cursorPosition();
    QStringList choices;
    if (fCompletion.complete(line, cursor, choices)) {
        fCommandEdit->setText(line);
        fCommandEdit->setCursorPosition(cursor);
    } else if (!choices.isEmpty()) {
        append(choices.join(QStringLiteral("  ")) + QLatin1Char('\n'));
    }
}

void TfConsole::focusCommandLine() { fCommandEdit->setFocus(); }

// --- Output commands

void TfConsole::clearOutput()
{
    fMemo->setReadOnly(false);
    fMemo->setAllText(QString());
    fMemo->setReadOnly(true);
}

QString TfConsole::outputText() const { return fMemo->allText(); }

void TfConsole::copy() { fMemo->copy(); }

bool TfConsole::find(const QString& text)
{
    if (text.isEmpty())
        return false;
    TFindInfo info;
    info.FindText = text;
    if (MemoTextCommands::find(*fMemo, info))
        return true;
    fMemo->setCursorPosition(0, 0);
    return MemoTextCommands::find(*fMemo, info);
}

bool TfConsole::saveOutputAsRecord()
{
    if (!fDialogs || !fInteraction)
        return false;
    QString fileName = fRecordFile;
    QString itemName = fRecordItem;
    if (!fDialogs->askItemName(true, fileName, itemName) || fileName.isEmpty() || itemName.isEmpty())
        return false;
    QString record = RecordLines::RecordFromText(outputText());
    if (!SaveUnderNewName(
            fManager, *fInteraction, fRecordFileNo, fRecordFile, fRecordItem, fileName, itemName, record))
        return false;
    // The output is not kept open for editing: its record is not left locked.
    fManager->releaseItem(fRecordFileNo, fRecordFile, fRecordItem, false);
    return true;
}

bool TfConsole::saveOutputLocal()
{
    if (!fDialogs || !fInteraction)
        return false;
    return MemoTextCommands::askAndSaveLocal(
        *fDialogs, *fInteraction, fLocalPath, [this](const QString& path) { return saveOutputLocal(path); });
}

bool TfConsole::saveOutputLocal(const QString& path)
{
    if (!MemoTextCommands::saveLocal(path, outputText()))
        return false;
    fLocalPath = path;
    return true;
}
