/*
 * Builds the console panel and drives commands through a TConsoleRunner. Typed lines go through
 * enter, which either starts a command or answers one that waits. Every step's result goes through
 * showStep, which appends the output and sets the state. setState keeps fRunning, the busy bar,
 * the Stop button, the status text and the prompt in line with Idle, Busy or Waiting. Key presses
 * on the output and the command line reach eventFilter, which handles the stop keys, history and
 * completion.
 */
#include "console.h"

#include "basicmemo.h"
#include "devmanager.h"
#include "recordlines.h"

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

namespace {

// Output lines end in CR LF; showStep looks for this same pair to decide whether to add a line
// end.
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

TfConsole::TfConsole(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Console"));
    buildLayout();
    // Puts the widgets in their idle look before any command runs; setState needs every widget
    // built, so it comes after buildLayout.
    setState(TState::Idle);
}

void TfConsole::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fMemo = new TBasicMemo(this);
    fMemo->setMemoWordWrap(false);
    fMemo->setReadOnly(true);
    fMemo->setGutterVisible(false);
    // The memo's key presses pass through eventFilter first, so Escape there can end a waiting
    // command.
    fMemo->installEventFilter(this);
    layout->addWidget(buildToolbar());
    layout->addWidget(fMemo, 1);
    layout->addWidget(buildCommandLine());
}

QWidget* TfConsole::buildToolbar()
{
    auto* toolbar = new QWidget(this);
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    fBusy = new QProgressBar(toolbar);
    // A 0..0 range turns the bar into an endless busy animation rather than a percentage.
    fBusy->setRange(0, 0);
    fBusy->setMaximumWidth(80);
    fBusy->setTextVisible(false);
    fState = new QLabel(toolbar);
    // Its text never widens the panel, and with it the main window.
    fState->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fState->setMinimumWidth(0);
    fStopButton = new QPushButton(QStringLiteral("Stop"), toolbar);
    fStopButton->setToolTip(QStringLiteral("End the command that waits for input (Escape)"));
    auto* copyButton = new QPushButton(QStringLiteral("Copy"), toolbar);
    copyButton->setToolTip(QStringLiteral("Copy the selection, or the whole output"));
    fFindEdit = new QLineEdit(toolbar);
    fFindEdit->setPlaceholderText(QStringLiteral("Find in output"));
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
    tools->addWidget(fBusy);
    tools->addWidget(fState, 1);
    // These follow the busy bar and the stretching state label, which pushes the buttons to the
    // right end.
    for (QWidget* widget : { static_cast<QWidget*>(fStopButton), static_cast<QWidget*>(copyButton),
             static_cast<QWidget*>(fFindEdit), static_cast<QWidget*>(findButton),
             static_cast<QWidget*>(fSaveButton), static_cast<QWidget*>(clearButton) })
        tools->addWidget(widget);
    connect(fStopButton, &QPushButton::clicked, this, [this] { stop(); });
    connect(copyButton, &QPushButton::clicked, this, [this] { copy(); });
    connect(findButton, &QPushButton::clicked, this, [this] { find(fFindEdit->text()); });
    connect(fFindEdit, &QLineEdit::returnPressed, this, [this] { find(fFindEdit->text()); });
    connect(clearButton, &QPushButton::clicked, this, [this] { clearOutput(); });
    return toolbar;
}

QWidget* TfConsole::buildCommandLine()
{
    auto* panel = new QWidget(this);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 2);
    fPrompt = new QLabel(panel);
    fCommandEdit = new QLineEdit(panel);
    fCommandEdit->setObjectName(QStringLiteral("ConsoleCommandLine"));
    // The filter sees Up, Down, Tab and the stop keys before the line edit does.
    fCommandEdit->installEventFilter(this);
    layout->addWidget(fPrompt);
    layout->addWidget(fCommandEdit, 1);
    connect(fCommandEdit, &QLineEdit::returnPressed, this, [this] { runTyped(); });
    return panel;
}

void TfConsole::setManager(TDevManager* manager)
{
    fManager = manager;
    sessionChanged();
}

void TfConsole::sessionChanged()
{
    // A missing manager leaves the runner with no session. The panel is forced to Idle whatever it
    // showed before.
    fRunner.setSession(fManager ? fManager->Session() : nullptr);
    setState(TState::Idle);
}

void TfConsole::setInteraction(IInteraction* interaction, IEditorDialogs* dialogs)
{
    fInteraction = interaction;
    fDialogs = dialogs;
}

void TfConsole::setHistory(const QStringList& entries) { fHistory.setEntries(entries); }

bool TfConsole::loadCompletion()
{
    QString error;
    TCustomSession* session = fManager ? fManager->Session() : nullptr;
    // On failure the reason is the loader's error when a session exists, else "Not connected".
    if (session && fCompletion.load(*session, error))
        return true;
    append(QStringLiteral("Completion is not available: ")
        + (session ? error : QStringLiteral("Not connected")) + kCrLf);
    return false;
}

// --- Running

void TfConsole::runTyped()
{
    const QString line = fCommandEdit->text();
    // The edit is cleared before the line runs, so endedMeanwhile can put the line back when it
    // refuses it.
    fCommandEdit->clear();
    enter(line);
}

bool TfConsole::enter(const QString& line)
{
    // A new connection since the last command is picked up here, before the line is judged as an
    // answer or a command.
    if (fManager && fManager->Session() != fRunner.session())
        sessionChanged();
    if (endedMeanwhile(line))
        return false;
    // The runner's waiting flag decides what the line means. While a command waits, even an empty
    // line is sent as its answer.
    return fRunner.waiting() ? answerPrompt(line) : startCommand(line);
}

bool TfConsole::runCommand(const QString& line)
{
    // With no command waiting, stop only resets the state, so the line then runs as a fresh
    // command.
    stop();
    return enter(line);
}

// Any other request to the server ends a command that waits (the workbench
// read or saved something meanwhile). A line typed then was meant as an
// answer: it is not run as a command, but given back to be run on purpose.
bool TfConsole::endedMeanwhile(const QString& line)
{
    // fRunning still true while the runner no longer waits means the panel shows a waiting command
    // that the runner has since ended.
    if (!fRunning || fRunner.waiting())
        return false;
    append(kCrLf + QStringLiteral("[Ended: the server was asked something else while the command waited]")
        + kCrLf);
    setState(TState::Idle);
    fCommandEdit->setText(line);
    return true;
}

bool TfConsole::startCommand(const QString& line)
{
    const QString command = line.trimmed();
    // Blank lines are dropped without entering the history or the output.
    if (command.isEmpty())
        return false;
    fHistory.add(command);
    if (OnHistoryChanged)
        OnHistoryChanged(fHistory.entries());
    append(QStringLiteral("> ") + command + kCrLf);
    // Busy is shown before the runner's start call, which may hold the window until the server
    // answers.
    setState(TState::Busy);
    TCommandStep step;
    QString error;
    const bool ok = fRunner.start(command, step, error);
    return showStep(ok, step, error);
}

// The answer follows its prompt on the same line, as typed on a terminal.
bool TfConsole::answerPrompt(const QString& line)
{
    append(line + kCrLf);
    setState(TState::Busy);
    TCommandStep step;
    QString error;
    const bool ok = fRunner.answer(line, step, error);
    return showStep(ok, step, error);
}

void TfConsole::stop()
{
    if (!fRunner.waiting()) {
        setState(TState::Idle);
        return;
    }
    setState(TState::Busy);
    TCommandStep step;
    QString error;
    const bool ok = fRunner.stop(step, error);
    // The [Ended] mark is written before the step's own output, whether or not the stop succeeded.
    append(kCrLf + QStringLiteral("[Ended]") + kCrLf);
    showStep(ok, step, error);
}

// Shows what a step brought; a finished command ends with a line end so the
// next command starts on a line of its own.
bool TfConsole::showStep(bool ok, const TCommandStep& step, const QString& error)
{
    // A failed step shows its error in place of output, normalised the same way.
    QString text = RecordLines::NormalisedText(ok ? step.Output : error);
    const bool waits = ok && step.WaitingForInput;
    // A waiting command gets no line end, so the answer typed next lands after its prompt.
    // Example: output "Name?" stays open, while output "Done" from a finished command gets CR LF
    // added.
    if (!waits && !text.isEmpty() && !text.endsWith(kCrLf))
        text += kCrLf;
    append(text);
    setState(waits ? TState::Waiting : TState::Idle);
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
    fMemo->setMemoModified(false); // output is no edit: its lines are not marked as changed
    // The caret goes to the end of the last line and that line scrolls into view, so the newest
    // output is shown.
    const int last = fMemo->lines() - 1;
    fMemo->setCursorPosition(last, int(fMemo->text(last).size()));
    fMemo->ensureLineVisible(last);
}

void TfConsole::setState(TState state)
{
    // fRunning follows the state: true for Busy and Waiting, false only for Idle.
    fRunning = state != TState::Idle;
    fBusy->setVisible(fRunning);
    fStopButton->setEnabled(state == TState::Waiting);
    // The entries are indexed by the enum's value, so they must stay in the order Idle, Busy,
    // Waiting.
    static const QString texts[] = { QString(), QStringLiteral("Running..."),
        QStringLiteral("Waiting for input: type the answer and press Enter") };
    fState->setText(texts[int(state)]);
    fState->setToolTip(
        state == TState::Waiting ? QStringLiteral("Escape or Stop ends the command") : QString());
    fPrompt->setText(state == TState::Waiting ? QStringLiteral("?") : QStringLiteral(">"));
    fCommandEdit->setPlaceholderText(state == TState::Waiting
            ? QStringLiteral("Answer")
            : QStringLiteral("Command (Up/Down: history, Tab: complete)"));
    // The indicator shows before a long command holds the window.
    if (state == TState::Busy && isVisible())
        repaint();
}

// --- Keys

bool TfConsole::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape on the output stops only when a command waits; otherwise the key goes on to the
        // memo.
        if (watched == fMemo && isStopKey(key->key(), key->modifiers()) && fRunner.waiting()) {
            stop();
            return true;
        }
        // Keys the command line handles are consumed; all others reach the line edit as usual.
        if (watched == fCommandEdit && commandLineKey(key->key(), key->modifiers()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TfConsole::isStopKey(int key, Qt::KeyboardModifiers modifiers) const
{
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    // Escape alone, or Ctrl with Pause or Cancel, counts as a stop key; for Escape the modifiers
    // are not checked.
    return key == Qt::Key_Escape || (control && (key == Qt::Key_Pause || key == Qt::Key_Cancel));
}

bool TfConsole::commandLineKey(int key, Qt::KeyboardModifiers modifiers)
{
    // On the command line a stop key is consumed even when nothing waits; stop then only resets
    // the state.
    if (isStopKey(key, modifiers)) {
        stop();
        return true;
    }
    // While a command waits, history and completion are off, so Up, Down and Tab reach the line
    // edit.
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

// Several choices are listed in the output, as a terminal's shell does.
void TfConsole::completeWord()
{
    QString line = fCommandEdit->text();
    int cursor = fCommandEdit->cursorPosition();
    QStringList choices;
    // complete may rewrite the line and the caret position in place. When it returns false, any
    // choices it gathered are written to the output instead.
    if (fCompletion.complete(line, cursor, choices)) {
        fCommandEdit->setText(line);
        fCommandEdit->setCursorPosition(cursor);
    } else if (!choices.isEmpty()) {
        append(choices.join(QStringLiteral("  ")) + kCrLf);
    }
}

void TfConsole::focusCommandLine() { fCommandEdit->setFocus(); }
