#pragma once

#include "compilemessages.h"

#include <QHash>
#include <QList>
#include <QPlainTextEdit>

#include <optional>

class QTime;

// What begins the first line of each message in the output: the time it was
// written, "hh:mm:ss" and two blanks.
QString MessageTimePrefix(const QTime& time);

// The "Output" page: every message of the development manager and the
// windows, each on its own line(s), the first beginning with the time. Context menu: Clear, Select All,
// Copy, Save. Compiler messages in the output are recognised with the
// patterns of the loaded languages; double-clicking one asks for its item to
// be opened at its line.
class TOutputPane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TOutputPane(QWidget* parent = nullptr);

    void appendOutput(const QString& text);
    // Writes the pane's text in the 8-bit code page, replacing the file.
    bool saveTo(const QString& path) const;

    // The compilers whose listings the pane recognises, tried in order.
    void setMessageReaders(QList<TCompileMessageReader> readers) { fReaders = std::move(readers); }
    // The compiler message shown on that text line (from 0), if any.
    std::optional<TCompileMessage> messageAt(int line) const;
    void clearOutput();

signals:
    // A compiler message was double-clicked: line from 1, 0 when it names
    // none; subLine the line inside the item included there (0 when the
    // message is about the program's own line), with the message's text.
    void openMessage(
        const QString& fileName, const QString& itemName, int line, int subLine, const QString& message);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void noteMessages(const QString& text, int firstLine);
    void showMenu(const QPoint& pos);
    void saveAs();

    QList<TCompileMessageReader> fReaders;
    QHash<int, TCompileMessage> fMessages; // by text line
};
