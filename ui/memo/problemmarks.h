#pragma once

#include "checkproblem.h"

#include <QList>
#include <QObject>

#include <functional>

class QsciScintilla;

// The problems the checker finds while the text is typed, on their lines: a
// wavy underline under the words and a small gutter mark, both milder than
// a compiler's marks (warnings milder still), and the messages in a tooltip
// when the mouse rests on the line. A line that carries a compiler's message
// shows that instead: a build's word outranks the checker's. The marks live
// in the shared document; every view over it shows them.
class TProblemMarks : public QObject {
    Q_OBJECT
public:
    static constexpr int ErrorMarker = 6;
    static constexpr int WarningMarker = 7;
    static constexpr int ErrorIndicator = 10;
    static constexpr int WarningIndicator = 11;
    // The milliseconds the mouse rests before the tooltip shows.
    static constexpr int DwellMs = 500;

    // `views` share one document; the first one places the marks.
    TProblemMarks(const QList<QsciScintilla*>& views, QObject* parent = nullptr);

    // Replaces the marks with those of `problems`.
    void show(const TCheckProblems& problems);
    // Places the marks again (after a compiler's marks came or went).
    void showAgain() { show(fProblems); }
    const TCheckProblems& problems() const { return fProblems; }

    // More text for the tooltip of a resting mouse: what the word under it
    // is (empty: nothing). It follows the messages of the line.
    using HoverText = std::function<QString(QsciScintilla& view, int position)>;
    void setHoverText(HoverText hoverText) { fHoverText = std::move(hoverText); }

    bool hasProblem(int line) const;
    // The messages about a line, one per line of text; empty when none.
    QString messagesAt(int line) const;
    // The next (or previous) line with a problem after (before) `from`,
    // going round the end; -1 when there is none.
    int nextLine(int from, bool forward) const;

private:
    QList<QsciScintilla*> fViews;
    TCheckProblems fProblems;
    HoverText fHoverText;

    void setUpLook(QsciScintilla& view);
    void clear();
    void mark(const TCheckProblem& problem);
    void dwelt(QsciScintilla& view, int position, int x, int y) const;
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
};
