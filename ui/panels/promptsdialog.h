#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Prompts:": one row per prompt name, a label and an edit box, asking one
// answer each. The main window uses it for the prompt fields of a snippet.
class TfPrompts : public QDialog {
    Q_OBJECT
public:
    explicit TfPrompts(QWidget* parent = nullptr);

    // Builds the rows, appends one empty answer per prompt to `answers`,
    // shows the dialog modally and answers true when it closes with Ok.
    // Every edit box writes into its answer as it changes. The header is
    // taken but not shown.
    bool GetPrompts(const QString& header, const QStringList& prompts, QStringList& answers);

    // The rows alone (GetPrompts without showing the dialog). `answers` must
    // outlive the dialog's use.
    void buildRows(const QStringList& prompts, QStringList& answers);

    QList<QLineEdit*> editBoxes() const { return fEdits; }
    QPushButton* okButton() const { return cmdOk; }
    QPushButton* cancelButton() const { return cmdCancel; }

private:
    void storeAnswer(int index, const QString& text);

    QStringList FPrompts;
    QStringList* FAnswers = nullptr;
    int fFirstAnswer = 0;
    QList<QLineEdit*> fEdits;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};
