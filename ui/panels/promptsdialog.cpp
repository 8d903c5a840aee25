/*
 * Dialog that asks one answer per prompt, with labels and edit boxes placed at fixed positions.
 * buildRows appends an empty slot per prompt to the caller's list and wires each edit to write its
 * slot. GetPrompts shows the dialog and then drops the pointer to that list.
 */
#include "promptsdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const int kFirstTop = 10;
const int kLabelLeft = 10;
const int kEditLeft = 150;
const int kEditWidth = 200;
const int kRowGap = 5;
const int kDialogWidth = 370;

} // namespace

TfPrompts::TfPrompts(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("Prompts:");
    cmdOk = new QPushButton("&Ok", this);
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton("&Cancel", this);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfPrompts::storeAnswer(int index, const QString& text)
{
    // After GetPrompts returns, FAnswers is null and any later edit changes are ignored.
    if (FAnswers && fFirstAnswer + index < FAnswers->size())
        (*FAnswers)[fFirstAnswer + index] = text;
}

void TfPrompts::buildRows(const QStringList& prompts, QStringList& answers)
{
    FPrompts = prompts;
    FAnswers = &answers;
    // Answers already in the list are kept; prompt i writes slot fFirstAnswer + i, e.g. with 2
    // earlier answers and 3 prompts, slots 2, 3 and 4.
    fFirstAnswer = answers.size();
    int top = kFirstTop;
    for (int i = 0; i < prompts.size(); ++i) {
        auto* label = new QLabel(prompts[i], this);
        label->move(kLabelLeft, top);
        auto* edit = new QLineEdit(this);
        edit->setGeometry(kEditLeft, top, kEditWidth, edit->sizeHint().height());
        answers.append(QString());
        connect(
            edit, &QLineEdit::textChanged, this, [this, i](const QString& text) { storeAnswer(i, text); });
        connect(edit, &QLineEdit::editingFinished, this, [this, i, edit] { storeAnswer(i, edit->text()); });
        fEdits.append(edit);
        // bottom() is top + height - 1, so the next row starts height + 5 lower: with edits 22
        // high, rows sit at 10, 37 and 64.
        top = edit->geometry().bottom() + 1 + kRowGap;
    }
    // Typing starts in the first field, so that nothing typed is lost.
    if (!fEdits.isEmpty())
        fEdits.first()->setFocus();
    const int buttonTop = top + 20;
    // Both positions use Cancel's width: at 80 wide, Ok goes to x 190 and Cancel to x 280.
    cmdOk->move(kDialogWidth - 2 * (cmdCancel->sizeHint().width() + 10), buttonTop);
    cmdCancel->move(kDialogWidth - cmdCancel->sizeHint().width() - 10, buttonTop);
    setFixedSize(kDialogWidth, top + 70);
}

bool TfPrompts::GetPrompts(const QString& header, const QStringList& prompts, QStringList& answers)
{
    Q_UNUSED(header);
    buildRows(prompts, answers);
    const bool ok = exec() == QDialog::Accepted;
    FAnswers = nullptr;
    return ok;
}
