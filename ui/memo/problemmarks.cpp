/*
 * Marks check problems in one or more views with small gutter markers and low squiggles, and shows
 * their messages in a tooltip when the mouse rests on a marked line. Every view gets the same
 * marker and indicator setup and dwell handling, but marking, clearing and queries all go through
 * the first view. Lines that already hold a compiler marker are left to it. show() keeps the
 * problem list so that dwelt() can build each line's messages, adding any text fHoverText returns.
 */
#include "problemmarks.h"

#include "linemessages.h"

#include <Qsci/qsciscintilla.h>

#include <QToolTip>

#include <algorithm>

namespace {

// Scintilla colours: red in the low byte.
constexpr long rgb(int red, int green, int blue) { return long(red | (green << 8) | (blue << 16)); }

// Paler than the compiler's red and amber.
constexpr long ErrorColour = rgb(0xE8, 0x60, 0x60);
constexpr long WarningColour = rgb(0xE8, 0xC0, 0x50);

// One mask for this class's markers and one for the compiler markers of TLineMessages, whose lines
// get no problem mark.
constexpr unsigned ProblemMarkers = (1u << TProblemMarks::ErrorMarker) | (1u << TProblemMarks::WarningMarker);
constexpr unsigned CompilerMarkers
    = (1u << TLineMessages::ErrorMarker) | (1u << TLineMessages::WarningMarker);

} // namespace

TProblemMarks::TProblemMarks(const QList<QsciScintilla*>& views, QObject* parent)
    : QObject(parent)
    , fViews(views)
{
    for (QsciScintilla* view : fViews) {
        setUpLook(*view);
        // Each dwell connection captures its own view, so the tooltip appears in the view the
        // mouse rests on.
        connect(view, &QsciScintillaBase::SCN_DWELLSTART, this,
            [this, view](int position, int x, int y) { dwelt(*view, position, x, y); });
        // Any end of a dwell hides whatever tooltip is showing.
        connect(view, &QsciScintillaBase::SCN_DWELLEND, this, [] { QToolTip::hideText(); });
    }
}

long TProblemMarks::send(unsigned int message, unsigned long wParam, long lParam) const
{
    return fViews.first()->SendScintilla(message, wParam, lParam);
}

void TProblemMarks::setUpLook(QsciScintilla& view)
{
    view.markerDefine(QsciScintilla::SmallRectangle, ErrorMarker);
    view.markerDefine(QsciScintilla::SmallRectangle, WarningMarker);
    for (const auto& [marker, colour] :
        { std::pair { ErrorMarker, ErrorColour }, { WarningMarker, WarningColour } }) {
        view.SendScintilla(QsciScintillaBase::SCI_MARKERSETBACK, marker, colour);
        view.SendScintilla(QsciScintillaBase::SCI_MARKERSETFORE, marker, colour);
    }
    for (const auto& [indicator, colour] :
        { std::pair { ErrorIndicator, ErrorColour }, { WarningIndicator, WarningColour } }) {
        view.SendScintilla(
            QsciScintillaBase::SCI_INDICSETSTYLE, indicator, QsciScintillaBase::INDIC_SQUIGGLELOW);
        view.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, indicator, colour);
    }
    // Dwell events fire only once a dwell time is set; DwellMs is how long the mouse must rest.
    view.SendScintilla(QsciScintillaBase::SCI_SETMOUSEDWELLTIME, DwellMs);
}

void TProblemMarks::show(const TCheckProblems& problems)
{
    // The list is stored before marking because messagesAt reads it for the tooltips.
    fProblems = problems;
    clear();
    for (const TCheckProblem& problem : fProblems)
        mark(problem);
}

void TProblemMarks::clear()
{
    QsciScintilla& view = *fViews.first();
    view.markerDeleteAll(ErrorMarker);
    view.markerDeleteAll(WarningMarker);
    const long length = send(QsciScintillaBase::SCI_GETLENGTH);
    for (int indicator : { ErrorIndicator, WarningIndicator }) {
        send(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
        send(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0, length);
    }
}

void TProblemMarks::mark(const TCheckProblem& problem)
{
    QsciScintilla& view = *fViews.first();
    // Lines out of range and lines with a compiler marker get no mark, so compiler messages keep
    // those lines to themselves.
    if (problem.line < 0 || problem.line >= view.lines()
        || (view.markersAtLine(problem.line) & CompilerMarkers))
        return;
    const bool error = problem.isError();
    // An error outranks a warning on the same line.
    if (error)
        view.markerDelete(problem.line, WarningMarker);
    // An error removes the warning marker and adds its own, while a warning is added only when no
    // error marker is there, so mark() never leaves both on a line.
    if (error || !(view.markersAtLine(problem.line) & (1u << ErrorMarker)))
        view.markerAdd(problem.line, error ? ErrorMarker : WarningMarker);
    const long lineStart = send(QsciScintillaBase::SCI_POSITIONFROMLINE, problem.line);
    const long lineEnd = send(QsciScintillaBase::SCI_GETLINEENDPOSITION, problem.line);
    // problem.column is moved into a document position by POSITIONRELATIVE and held to at most the
    // line end.
    const long from
        = std::min(lineEnd, send(QsciScintillaBase::SCI_POSITIONRELATIVE, lineStart, problem.column));
    long to = send(QsciScintillaBase::SCI_POSITIONRELATIVE, from, problem.length);
    // A zero, negative or overlong length makes the squiggle run to the line end.
    if (to <= from || to > lineEnd)
        to = lineEnd;
    send(QsciScintillaBase::SCI_SETINDICATORCURRENT, error ? ErrorIndicator : WarningIndicator);
    // At least one position is filled, so a problem sitting at the line end still shows a
    // squiggle.
    send(QsciScintillaBase::SCI_INDICATORFILLRANGE, from, std::max(1L, to - from));
}

bool TProblemMarks::hasProblem(int line) const
{
    return fViews.first()->markersAtLine(line) & ProblemMarkers;
}

QString TProblemMarks::messagesAt(int line) const
{
    // Lines without one of this class's markers give nothing, including lines whose problems were
    // skipped because of a compiler marker.
    if (!hasProblem(line))
        return QString();
    QStringList texts;
    for (const TCheckProblem& problem : fProblems)
        if (problem.line == line)
            texts << severityName(problem.severity) + QStringLiteral(": ") + problem.message;
    return texts.join(u'\n');
}

int TProblemMarks::nextLine(int from, bool forward) const
{
    const int count = fViews.first()->lines();
    if (forward) {
        // Searches after from and wraps to the top when nothing follows; when no line is marked,
        // both searches give -1.
        const long next = send(QsciScintillaBase::SCI_MARKERNEXT, from + 1, ProblemMarkers);
        return next >= 0 ? int(next) : int(send(QsciScintillaBase::SCI_MARKERNEXT, 0, ProblemMarkers));
    }
    const long previous
        = from > 0 ? send(QsciScintillaBase::SCI_MARKERPREVIOUS, from - 1, ProblemMarkers) : -1;
    return previous >= 0 ? int(previous)
                         : int(send(QsciScintillaBase::SCI_MARKERPREVIOUS, count - 1, ProblemMarkers));
}

void TProblemMarks::dwelt(QsciScintilla& view, int position, int x, int y) const
{
    // A negative position means the mouse rests away from any text.
    if (position < 0)
        return;
    const int line = int(view.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position));
    QString text = messagesAt(line);
    // Extra hover text follows the problem messages after a blank line; when only one of the two
    // exists it is shown alone.
    const QString more = fHoverText ? fHoverText(view, position) : QString();
    if (!more.isEmpty())
        text = text.isEmpty() ? more : text + QStringLiteral("\n\n") + more;
    if (!text.isEmpty())
        QToolTip::showText(view.viewport()->mapToGlobal(QPoint(x, y)), text, view.viewport());
}
