#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class TCommandTable;
class TRibbon;

// "Command Palette": every command of the command table by name, with where
// the ribbon shows it and its keys. Typing narrows the list to the commands
// whose name holds every typed word; Up and Down move, Enter runs the chosen
// command once the palette has closed, Escape closes it. Commands that are
// disabled at the moment are listed but cannot be run.
class TfCommandPalette : public QDialog {
    Q_OBJECT
public:
    TfCommandPalette(const TCommandTable& commands, const TRibbon& ribbon, QWidget* parent = nullptr);

    QLineEdit* txtFilter = nullptr;
    QListWidget* lstCommands = nullptr;

    // The id of the command that Enter would run, or empty.
    QString chosenId() const;
    // Runs the chosen command (the palette closes first).
    void runChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filter(const QString& text);
    void chooseFirstVisible();

    const TCommandTable& fCommands;
};
