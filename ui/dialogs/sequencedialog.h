#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class IInteraction;

// Asks for the text and the number of a sequence or resequence command.
class TfSequence : public QDialog {
    Q_OBJECT
public:
    explicit TfSequence(IInteraction& interaction, QWidget* parent = nullptr);

    bool ShowSequence(QString& Text, int& Starting);
    // The same with the boxes relabelled "Preceding Text" and "Change by".
    bool ShowReSequence(QString& Text, int& Starting);

    // The "&Ok" check: a text and a whole starting number.
    bool checkInput();

    QLineEdit* txtText = nullptr;
    QLineEdit* txtStart = nullptr;

private:
    IInteraction& fInteraction;
    QLabel* lblText = nullptr;
    QLabel* lblStart = nullptr;
};
