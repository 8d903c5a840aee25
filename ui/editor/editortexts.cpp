/*
 * Pure functions over strings and line lists for the editor window. Each one works only from its
 * arguments and a few shared helpers, so it can be checked without a window or a server.
 */
#include "editortexts.h"

#include "commandnames.h"
#include "dynarray.h"

#include <QFileInfo>

namespace EditorTexts {

QString CaptionLabel(
    const QString& localPath, const QString& fileName, const QString& itemName, const QString& languageName)
{
    // A local path wins over the server names even when both are set.
    QString caption
        = localPath.isEmpty() ? fileName + QLatin1Char(' ') + itemName : QFileInfo(localPath).fileName();
    if (!languageName.isEmpty())
        caption += QStringLiteral(" (") + languageName + QLatin1Char(')');
    return caption;
}

QString WindowCaption(const QString& localPath, const QString& itemName, bool modified)
{
    QString caption = itemName.isEmpty() ? QFileInfo(localPath).fileName() : itemName;
    if (modified)
        caption += QStringLiteral(" *");
    return caption;
}

std::optional<QString> ExpandCommand(const QString& command, const QString& fileName, const QString& itemName)
{
    QString result;
    for (qsizetype i = 0; i < command.size(); ++i) {
        if (command[i] == QLatin1Char('%') && i + 1 < command.size()) {
            const QChar next = command[i + 1];
            if (next == QLatin1Char('f') || next == QLatin1Char('i')) {
                const auto name = QuotedCommandName(next == QLatin1Char('f') ? fileName : itemName);
                if (!name)
                    return std::nullopt;
                result += *name;
                ++i;
                continue;
            }
        }
        result += command[i];
    }
    return result;
}

QStringList FindAllLines(const QStringList& lines, const QString& text, bool matchCase)
{
    QStringList found;
    const QString wanted = matchCase ? text : text.toUpper();
    for (int i = 0; i < lines.size(); ++i) {
        // Case-insensitive matching upper-cases both sides, but the line is reported in its own
        // case.
        const QString line = matchCase ? lines[i] : lines[i].toUpper();
        if (line.contains(wanted))
            found.append(QString::number(i + 1) + QStringLiteral(": ") + lines[i]);
    }
    return found;
}

int ValueColumn(const QString& line, int n)
{
    if (n < 1)
        return -1;
    int column = 0;
    // Skips n-1 value marks, each search starting just past the last mark found. Example: with
    // marks at columns 1 and 3, n = 3 finds both and answers 4; n = 1 answers 0 without searching.
    for (int value = 1; value < n; ++value) {
        const qsizetype mark = line.indexOf(ValueMark, column);
        if (mark < 0)
            return -1;
        column = int(mark) + 1;
    }
    return column;
}

int NextBookmarkLine(int caretLine, int lineCount, const std::function<bool(int)>& isBookmarked)
{
    const int start = caretLine >= lineCount - 2 ? 0 : caretLine + 1;
    for (int line = start; line <= lineCount - 2; ++line) {
        if (isBookmarked(line))
            return line;
    }
    return -1;
}

int PreviousBookmarkLine(int caretLine, const std::function<bool(int)>& isBookmarked)
{
    if (caretLine < 3)
        return -1;
    for (int line = caretLine - 2; line >= 0; --line) {
        if (isBookmarked(line))
            return line;
    }
    return -1;
}

QByteArray LocalFileBytes(const QString& text)
{
    QString content = text;
    // A CR LF is added only when the text is not empty and does not already end in a newline; the
    // line endings inside the text are kept as given.
    if (!content.isEmpty() && !content.endsWith(QLatin1Char('\n')))
        content += QStringLiteral("\r\n");
    return content.toLatin1();
}

QString IndentedForInsertion(const QString& text, int column)
{
    // Splits on CR LF only, so text with bare LF endings stays one line and gets no indent.
    // Example: "A\r\nB\r\n\r\nC" at column 4 gives "A\r\n    B\r\n\r\n    C". A negative column
    // indents by nothing.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    const QString indent(qMax(0, column), u' ');
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            lines[i].prepend(indent);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace EditorTexts
