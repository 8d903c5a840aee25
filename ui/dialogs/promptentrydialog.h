#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class IInteraction;
class TPromptEntry;
class QWidget;

// The server's prompt dialog (caption "Prompts"): one input per prompt, in
// prompt order, checked by each prompt's data type on "&Ok".
class TfPromptEntry : public QDialog {
    Q_OBJECT
public:
    TfPromptEntry(IInteraction& interaction, QWidget* parent = nullptr);

    // Builds the inputs and runs the dialog; true when confirmed with valid
    // answers, which `values` then holds, one per prompt.
    bool showPrompts(const QList<TPromptEntry*>& prompts, QStringList& values);

    // Builds the inputs without running the dialog.
    void buildControls(const QList<TPromptEntry*>& prompts);
    // The "&Ok" check: reads every answer from its own input and checks it.
    bool validatePrompts();
    const QStringList& answers() const { return fValues; }
    // The input of prompt `index` (nullptr for a label-only prompt).
    QWidget* entryControl(int index) const { return entryControls.value(index); }

private:
    QString answerOf(int index) const;

    IInteraction& fInteraction;
    QList<TPromptEntry*> fPrompts;
    QStringList fValues;
    QList<QWidget*> entryControls;
    QWidget* fBody = nullptr;
};
