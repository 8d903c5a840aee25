#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class IInteraction;
class TCustomSession;

// Converts a value either way: to the internal form (the server's input
// conversion, or the program's own where the family answers nothing, as
// OpenQM has no conversion call) or to the external form (the program's own
// output conversion), so that the dialog works on every family.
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
    // The external form of `value` under `code`; empty when the code is not known.
    static QString outputConversion(const QString& value, const QString& code);

    enum TDirection { ToInternal, ToExternal };
    void setDirection(TDirection direction);

    QComboBox* cbDirection = nullptr;
    QLineEdit* Edit1 = nullptr; // the value to convert
    QLineEdit* Edit2 = nullptr; // conversion code
    QLabel* lblResult = nullptr;

private:
    QLabel* lblValue = nullptr;
    IInteraction& fInteraction;
    TCustomSession* fSession = nullptr;
};
