/*
 * Shows compiler messages in a Scintilla control as gutter markers, squiggle indicators and boxed
 * annotations, whose looks the constructor sets up once. show() wipes every mark with clear(),
 * groups the messages by line and hands each line to markLine(), which picks the error or warning
 * marker, indicator and annotation style. The marker bits are then the record the queries read:
 * hasMessage(), isWarning() and nextLine() ask the control for them instead of keeping a list.
 */
#include "linemessages.h"

#include <Qsci/qsciscintilla.h>

#include <QMap>

namespace {

// Scintilla colours: red in the low byte.
constexpr long rgb(int red, int green, int blue) { return long(red | (green << 8) | (blue << 16)); }

// Markers and squiggles use the strong colours; the annotation boxes use the pale papers with dark
// ink.
constexpr long ErrorColour = rgb(0xD0, 0x20, 0x20);
constexpr long WarningColour = rgb(0xE0, 0x90, 0x00);
constexpr long ErrorPaper = rgb(0xFD, 0xE4, 0xE4);
constexpr long WarningPaper = rgb(0xFF, 0xF6, 0xD5);
constexpr long AnnotationInk = rgb(0x30, 0x30, 0x30);

// Mask for marker queries where bit n stands for marker n; with markers 4 and 5 it is 0x30.
constexpr unsigned MessageMarkers = (1u << TLineMessages::ErrorMarker) | (1u << TLineMessages::WarningMarker);

} // namespace

TLineMessages::TLineMessages(QsciScintilla& editor)
    : fEditor(editor)
{
    setUpLook();
}

long TLineMessages::send(unsigned int message, unsigned long wParam, long lParam) const
{
    return fEditor.SendScintilla(message, wParam, lParam);
}

void TLineMessages::setUpLook()
{
    // Each marker is filled and outlined in the same colour, so its circle reads as a solid dot.
    fEditor.markerDefine(QsciScintilla::Circle, ErrorMarker);
    fEditor.markerDefine(QsciScintilla::Circle, WarningMarker);
    send(QsciScintillaBase::SCI_MARKERSETBACK, ErrorMarker, ErrorColour);
    send(QsciScintillaBase::SCI_MARKERSETFORE, ErrorMarker, ErrorColour);
    send(QsciScintillaBase::SCI_MARKERSETBACK, WarningMarker, WarningColour);
    send(QsciScintillaBase::SCI_MARKERSETFORE, WarningMarker, WarningColour);

    send(QsciScintillaBase::SCI_INDICSETSTYLE, ErrorIndicator, QsciScintillaBase::INDIC_SQUIGGLE);
    send(QsciScintillaBase::SCI_INDICSETFORE, ErrorIndicator, ErrorColour);
    send(QsciScintillaBase::SCI_INDICSETSTYLE, WarningIndicator, QsciScintillaBase::INDIC_SQUIGGLE);
    send(QsciScintillaBase::SCI_INDICSETFORE, WarningIndicator, WarningColour);

    // Annotation styles of their own, apart from the lexer's.
    fAnnotationStyles = int(send(QsciScintillaBase::SCI_ALLOCATEEXTENDEDSTYLES, 2));
    // Annotation style numbers given per line are offsets from this base, so the 0 and 1 used in
    // markLine mean fAnnotationStyles and fAnnotationStyles + 1.
    send(QsciScintillaBase::SCI_ANNOTATIONSETSTYLEOFFSET, fAnnotationStyles);
    // Offset 0 is the error box and offset 1 the warning box; markLine depends on this order.
    for (const auto& [offset, paper] : { std::pair { 0, ErrorPaper }, std::pair { 1, WarningPaper } }) {
        send(QsciScintillaBase::SCI_STYLESETFORE, fAnnotationStyles + offset, AnnotationInk);
        send(QsciScintillaBase::SCI_STYLESETBACK, fAnnotationStyles + offset, paper);
    }
    send(QsciScintillaBase::SCI_ANNOTATIONSETVISIBLE, QsciScintillaBase::ANNOTATION_BOXED);
}

void TLineMessages::show(const QList<TLineMessage>& messages)
{
    // Every call starts from nothing, so marks from an earlier run never linger.
    clear();
    // QMap walks lines in ascending order; the stored pointers point into messages and are used
    // only within this call.
    QMap<int, QList<const TLineMessage*>> byLine;
    for (const TLineMessage& message : messages) {
        // Messages about lines outside the current text are dropped without a mark.
        if (message.line >= 0 && message.line < fEditor.lines())
            byLine[message.line].append(&message);
    }
    for (auto it = byLine.cbegin(); it != byLine.cend(); ++it) {
        QStringList texts;
        // A single error among a line's messages makes the whole line an error line.
        bool warningsOnly = true;
        for (const TLineMessage* message : it.value()) {
            texts.append(message->text);
            warningsOnly = warningsOnly && message->warning;
        }
        markLine(it.key(), texts.join(u'\n'), warningsOnly);
    }
}

void TLineMessages::markLine(int line, const QString& text, bool warning)
{
    fEditor.markerAdd(line, warning ? WarningMarker : ErrorMarker);
    // The squiggle runs under the line's text, its indent left out.
    const long lineStart = send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long indentEnd = send(QsciScintillaBase::SCI_GETLINEINDENTPOSITION, line);
    const long lineEnd = send(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    // On a line that is only indent, the indent position reaches the line end, so the squiggle
    // starts at the line start instead; on an empty line its length is then zero.
    const long from = indentEnd < lineEnd ? indentEnd : lineStart;
    send(QsciScintillaBase::SCI_SETINDICATORCURRENT, warning ? WarningIndicator : ErrorIndicator);
    send(QsciScintillaBase::SCI_INDICATORFILLRANGE, from, lineEnd - from);
    // The control takes annotation text as UTF-8 bytes; messages joined by newlines become
    // separate rows of the box.
    const QByteArray bytes = text.toUtf8();
    fEditor.SendScintilla(QsciScintillaBase::SCI_ANNOTATIONSETTEXT, line, bytes.constData());
    // 0 or 1 is an offset from fAnnotationStyles and picks the error or warning box.
    send(QsciScintillaBase::SCI_ANNOTATIONSETSTYLE, line, warning ? 1 : 0);
}

void TLineMessages::clear()
{
    fEditor.markerDeleteAll(ErrorMarker);
    fEditor.markerDeleteAll(WarningMarker);
    // Clearing acts on the current indicator only, so each indicator is made current in turn and
    // cleared over the whole document length.
    const long length = send(QsciScintillaBase::SCI_GETLENGTH);
    for (int indicator : { ErrorIndicator, WarningIndicator }) {
        send(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
        send(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0, length);
    }
    send(QsciScintillaBase::SCI_ANNOTATIONCLEARALL);
}

void TLineMessages::clearLine(int line)
{
    // Lines without a message marker are left alone, which keeps edits on unmarked lines from
    // sending any control calls.
    if (!hasMessage(line))
        return;
    fEditor.markerDelete(line, ErrorMarker);
    fEditor.markerDelete(line, WarningMarker);
    const long lineStart = send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long lineEnd = send(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    for (int indicator : { ErrorIndicator, WarningIndicator }) {
        send(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
        send(QsciScintillaBase::SCI_INDICATORCLEARRANGE, lineStart, lineEnd - lineStart);
    }
    // A null text removes the line's annotation.
    fEditor.SendScintilla(QsciScintillaBase::SCI_ANNOTATIONSETTEXT, line, static_cast<const char*>(nullptr));
}

// markersAtLine returns a bit mask of the line's markers, tested here against both message
// markers.
bool TLineMessages::hasMessage(int line) const { return fEditor.markersAtLine(line) & MessageMarkers; }

// show() puts the warning marker only on lines whose messages are all warnings, so this bit alone
// marks a warnings-only line.
bool TLineMessages::isWarning(int line) const { return fEditor.markersAtLine(line) & (1u << WarningMarker); }

QString TLineMessages::annotation(int line) const
{
    // The first call with a null buffer asks for the length in bytes; the buffer gets one more
    // byte for the terminator, which truncate drops again.
    const long length = send(QsciScintillaBase::SCI_ANNOTATIONGETTEXT, line, 0);
    QByteArray bytes(int(length) + 1, '\0');
    fEditor.SendScintilla(QsciScintillaBase::SCI_ANNOTATIONGETTEXT, line, bytes.data());
    bytes.truncate(int(length));
    return QString::fromUtf8(bytes);
}

int TLineMessages::nextLine(int from, bool forward) const
{
    const int count = fEditor.lines();
    if (forward) {
        const long next = send(QsciScintillaBase::SCI_MARKERNEXT, from + 1, MessageMarkers);
        return next >= 0 ? int(next) : int(send(QsciScintillaBase::SCI_MARKERNEXT, 0, MessageMarkers));
    }
    const long previous
        = from > 0 ? send(QsciScintillaBase::SCI_MARKERPREVIOUS, from - 1, MessageMarkers) : -1;
    return previous >= 0 ? int(previous)
                         : int(send(QsciScintillaBase::SCI_MARKERPREVIOUS, count - 1, MessageMarkers));
}
