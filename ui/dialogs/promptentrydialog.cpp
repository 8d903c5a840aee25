/*
 * Builds one input per server prompt in a scrolling column, each under its own label, and checks
 * the answers on Ok before the dialog may close. showPrompts calls buildControls, runs the dialog
 * and, on acceptance, copies out fValues. validatePrompts fills fValues from the inputs through
 * the shared ::validatePrompts, which gets the dialog's interaction for its messages.
 * entryControls keeps one slot per prompt, nullptr for a label-only one, so answer i always
 * belongs to prompt i.
 */
#include "promptentrydialog.h"

#include "interaction.h"
#include "promptcheck.h"
#include "promptentry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A data type of 5 gets a check box. A prompt with a comma-separated List gets an editable combo
// box that starts with no item chosen, so free text is accepted too. Any other prompt gets a line
// edit. Every input shows the prompt's Hint as its tooltip.
QWidget* makeInput(const TPromptEntry& prompt, QWidget* parent)
{
    QWidget* input = nullptr;
    if (prompt.DataType == 5) {
        input = new QCheckBox(parent);
    } else if (!prompt.List.isEmpty()) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->addItems(prompt.List.split(','));
        combo->setCurrentIndex(-1);
        input = combo;
    } else {
        input = new QLineEdit(parent);
    }
    input->setToolTip(prompt.Hint);
    return input;
}

} // namespace

TfPromptEntry::TfPromptEntry(IInteraction& interaction, QWidget* parent)
    : QDialog(parent)
    , fInteraction(interaction)
{
    setWindowTitle("Prompts");
    setSizeGripEnabled(true);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    fBody = new QWidget(scroll);
    new QVBoxLayout(fBody);
    scroll->setWidget(fBody);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("&Ok", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    // Ok closes the dialog only when the answers pass the check; otherwise the dialog stays open
    // with the answers as typed.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (validatePrompts())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    resize(420, 320);
}

void TfPromptEntry::buildControls(const QList<TPromptEntry*>& prompts)
{
    fPrompts = prompts;
    qDeleteAll(entryControls);
    entryControls.clear();
    auto* layout = static_cast<QVBoxLayout*>(fBody->layout());
    for (TPromptEntry* prompt : prompts) {
        layout->addWidget(new QLabel(prompt->PromptText, fBody));
        // A prompt of type 6 gets no input, but a nullptr is still appended so that the indexes
        // stay aligned with the prompts.
        QWidget* input = prompt->DataType == 6 ? nullptr : makeInput(*prompt, fBody);
        if (input)
            layout->addWidget(input);
        entryControls << input;
    }
    layout->addStretch();
    // Typing starts in the first field, so that nothing typed is lost.
    for (QWidget* input : std::as_const(entryControls)) {
        if (input) {
            input->setFocus();
            break;
        }
    }
}

QString TfPromptEntry::answerOf(int index) const
{
    // value() gives nullptr past the end, and every qobject_cast of nullptr fails, so a label-only
    // or missing input answers an empty string; a check box answers "1" or "0".
    QWidget* input = entryControls.value(index);
    if (auto* check = qobject_cast<QCheckBox*>(input))
        return check->isChecked() ? "1" : "0";
    if (auto* combo = qobject_cast<QComboBox*>(input))
        return combo->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(input))
        return edit->text();
    return QString();
}

bool TfPromptEntry::validatePrompts()
{
    QStringList controlAnswers;
    for (int i = 0; i < fPrompts.size(); ++i)
        controlAnswers << answerOf(i);
    fValues.clear();
    return ::validatePrompts(fPrompts, controlAnswers, fInteraction, fValues);
}

bool TfPromptEntry::showPrompts(const QList<TPromptEntry*>& prompts, QStringList& values)
{
    buildControls(prompts);
    // values is written only on acceptance; on Cancel the caller's list is left as it was.
    if (exec() != QDialog::Accepted)
        return false;
    values = fValues;
    return true;
}
