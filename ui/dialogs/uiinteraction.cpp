/*
 * Implements IInteraction with Qt's standard modal boxes, all parented to fParent and captioned
 * kCaption unless a caption is given. Every call holds a TFocusReturn for its whole duration, so
 * whatever it does on destruction happens after the box has closed. The two small mappings
 * translate between the interface's button sets and answers and Qt's standard buttons.
 */
#include "uiinteraction.h"

#include "focusreturn.h"
#include "promptentrydialog.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

const char* const kCaption = "Torvane";

// An enum value that is not listed falls back to a plain Ok box.
QMessageBox::StandardButtons standardButtons(IInteraction::Buttons buttons)
{
    switch (buttons) {
    case IInteraction::Buttons::Ok:
        return QMessageBox::Ok;
    case IInteraction::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case IInteraction::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case IInteraction::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Any button other than Yes, No or Ok maps to Cancel.
IInteraction::Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return IInteraction::Answer::Yes;
    case QMessageBox::No:
        return IInteraction::Answer::No;
    case QMessageBox::Ok:
        return IInteraction::Answer::Ok;
    default:
        return IInteraction::Answer::Cancel;
    }
}

} // namespace

void TUiInteraction::showMessage(const QString& text)
{
    const TFocusReturn focusBack;
    QMessageBox::information(fParent, kCaption, text);
}

void TUiInteraction::showError(const QString& text)
{
    const TFocusReturn focusBack;
    QMessageBox::critical(fParent, kCaption, text);
}

IInteraction::Answer TUiInteraction::askQuestion(const QString& text, Buttons buttons)
{
    const TFocusReturn focusBack;
    const int pressed = QMessageBox::question(fParent, kCaption, text, standardButtons(buttons));
    return answerOf(pressed);
}

int TUiInteraction::askChoice(const QString& text, const QStringList& choices)
{
    const TFocusReturn focusBack;
    QMessageBox box(QMessageBox::Question, kCaption, text, QMessageBox::NoButton, fParent);
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices)
        buttons << box.addButton(choice, QMessageBox::ActionRole);
    // Escape and the title bar's close button answer "no choice".
    QAbstractButton* none = box.addButton(QMessageBox::Cancel);
    none->hide();
    box.setEscapeButton(none);
    box.exec();
    // indexOf gives the position of the clicked choice, or -1 when the hidden Cancel button
    // answered, so the result indexes choices directly.
    return buttons.indexOf(box.clickedButton());
}

namespace {

// value serves both as the text shown at the start and as the result. It is overwritten only when
// the user confirms, and an empty caption falls back to kCaption.
bool lineQuery(
    QWidget* parent, const QString& caption, const QString& prompt, QLineEdit::EchoMode echo, QString& value)
{
    const TFocusReturn focusBack;
    bool ok = false;
    const QString typed
        = QInputDialog::getText(parent, caption.isEmpty() ? kCaption : caption, prompt, echo, value, &ok);
    if (ok)
        value = typed;
    return ok;
}

} // namespace

bool TUiInteraction::inputQuery(const QString& caption, const QString& prompt, QString& value)
{
    return lineQuery(fParent, caption, prompt, QLineEdit::Normal, value);
}

bool TUiInteraction::passwordQuery(const QString& caption, const QString& prompt, QString& value)
{
    return lineQuery(fParent, caption, prompt, QLineEdit::Password, value);
}

bool TUiInteraction::showPrompts(const QList<TPromptEntry*>& prompts, QStringList& values)
{
    const TFocusReturn focusBack;
    // The prompt dialog gets this same object as its interaction, so its validation errors appear
    // in the same kind of boxes.
    TfPromptEntry dialog(*this, fParent);
    return dialog.showPrompts(prompts, values);
}
