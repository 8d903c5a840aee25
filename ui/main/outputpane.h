#pragma once

#include <QPlainTextEdit>

// The "Output" page: every message of the development manager and the
// windows, each after a line with the date. Context menu: Clear, Select All,
// Copy, Save.
class TOutputPane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TOutputPane(QWidget* parent = nullptr);

    void appendOutput(const QString& text);
    // Writes the pane's text in the 8-bit code page, replacing the file.
    bool saveTo(const QString& path) const;

private:
    void showMenu(const QPoint& pos);
    void saveAs();
};
