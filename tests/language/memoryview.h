#pragma once

#include "editorview.h"

#include <QStringList>

// An editor view over lines in memory, for the language tests. Painting is
// simulated by paintLine: it drives the callbacks as the control does.
class MemoryView : public IEditorView {
public:
    explicit MemoryView(QStringList text = {QString()}) : lines(std::move(text))
    {
        if (lines.isEmpty())
            lines << QString();
    }

    QStringList lines;
    int caretL = 0;
    int caretC = 0;
    int selStart = 0;
    int selEnd = 0;
    QString fullWord;
    int refreshCount = 0;
    TInitLineEvent initLine;
    TNextTokenEvent nextToken;

    int lineCount() const override { return int(lines.size()); }
    QString lineText(int line) const override { return lines.value(line); }
    void replaceLines(int first, int last, const QStringList& with) override;
    int caretLine() const override { return caretL; }
    int caretColumn() const override { return caretC; }
    void setCaret(int line, int column) override
    {
        caretL = line;
        caretC = column;
    }
    int selectionStartLine() const override { return selStart; }
    int selectionEndLine() const override { return selEnd; }
    QString fullWordAtCaret() const override { return fullWord; }
    void refresh() override { ++refreshCount; }
    void setPaintCallbacks(TInitLineEvent init, TNextTokenEvent next) override
    {
        initLine = std::move(init);
        nextToken = std::move(next);
    }

    // Puts the caret (and an empty selection) on a line and column.
    void placeCaret(int line, int column)
    {
        setCaret(line, column);
        selStart = selEnd = line;
    }

    struct Piece {
        QString text;
        TColor fore;
    };
    // Paints one line as the control does; the pieces, and the unpainted
    // rest of the line (painted plain) in `rest`.
    QList<Piece> paintLine(const QString& text, QString* rest = nullptr) const;
};
