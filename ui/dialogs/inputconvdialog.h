#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class IInteraction;
class TCustomSession;

// Runs an input conversion and shows its result: the server's, or the
// program's own where the family answers nothing (OpenQM has no conversion
// call), so that the dialog works on every family.
class TfInputConv : public QDialog {
    Q_OBJECT
public:
    TfInputConv(IInteraction& interaction, QWidget* parent = nullptr);

    void setSession(TCustomSession* value) { fSession = value; }
    TCustomSession* session() const { return fSession; }

    // On Ok hands out the conversion result and answers true.
    bool showConv(QString& text);

    // Runs the conversion when both boxes hold text (on leaving either box).
    void convert();
    // The "&Ok" check: a result must be there.
    bool checkResult();
    // The internal form of `value` under `code`; empty when the code is not
    // known or the value is not valid for it.
    QString inputConversion(const QString& value, const QString& code) const;

    QLineEdit* Edit1 = nullptr; // external value
    QLineEdit* Edit2 = nullptr; // conversion code
    QLabel* lblResult = nullptr;

private:
    IInteraction& fInteraction;
    TCustomSession* fSession = nullptr;
};
