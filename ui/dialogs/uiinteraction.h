#pragma once

#include "interaction.h"

class QWidget;

// Messages, questions, input boxes and the prompt dialog as real modal
// dialogs over one parent window. Every box is captioned "Torvane".
class TUiInteraction : public IInteraction {
public:
    explicit TUiInteraction(QWidget* parent = nullptr)
        : fParent(parent)
    {
    }
    void setParent(QWidget* parent) { fParent = parent; }

    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    Answer askQuestion(const QString& text, Buttons buttons) override;
    int askChoice(const QString& text, const QStringList& choices) override;
    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;
    // The same as inputQuery with the typed characters hidden.
    bool passwordQuery(const QString& caption, const QString& prompt, QString& value);
    bool showPrompts(const QList<TPromptEntry*>& prompts, QStringList& values) override;

private:
    QWidget* fParent = nullptr;
};
