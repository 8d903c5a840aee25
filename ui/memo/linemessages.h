#pragma once

#include <QList>
#include <QString>

class QsciScintilla;

// One compiler message about one line (from 0) of the text.
struct TLineMessage {
    int line = 0;
    QString text;
    bool warning = false;
};

// Compiler messages shown on the lines they are about: a marker in the
// gutter, a squiggle under the text and the messages boxed under the line;
// warnings in a milder colour than errors. The marks live in the document,
// so they move with their lines while the text is edited.
class TLineMessages {
public:
    // Marker numbers, indicator numbers and annotation styles the marks use.
    static constexpr int ErrorMarker = 4;
    static constexpr int WarningMarker = 5;
    static constexpr int ErrorIndicator = 8;
    static constexpr int WarningIndicator = 9;

    explicit TLineMessages(QsciScintilla& editor);

    // Takes every mark away and marks the lines of `messages`; several
    // messages on one line share its marks, an error outranking a warning.
    void show(const QList<TLineMessage>& messages);
    void clear();
    // Takes the marks of one line away (the line was edited).
    void clearLine(int line);

    bool hasMessage(int line) const;
    bool isWarning(int line) const; // a line with warnings only
    QString annotation(int line) const;
    // The next (or previous) marked line after (before) `from`, going round
    // the end of the text; -1 when no line is marked.
    int nextLine(int from, bool forward) const;

private:
    void setUpLook();
    void markLine(int line, const QString& text, bool warning);
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;

    QsciScintilla& fEditor;
    int fAnnotationStyles = 0; // the first of the two annotation styles
};
