/*
 * Turns a compiler listing into line marks for one item. The language's parser info builds a
 * message reader, and messages for other files or items are dropped. Each remaining message goes
 * on a 0-based line. For a message from inside an include, its text names the included item, found
 * through includedItemAt on the include's line.
 */
#include "compilemarks.h"

#include "compilemessages.h"
#include "customlanguage.h"
#include "parser.h"

#include <algorithm>

std::optional<TIncludedItem> includedItemAt(
    const TCustomLanguage* language, const QStringList& lines, int line, const QString& programFile)
{
    if (!language || line < 1 || line > lines.size())
        return std::nullopt;
    TIncludedItem included;
    // An include that names no item counts as none.
    if (!language->extractInclude(lines.at(line - 1), included.fileName, included.itemName)
        || included.itemName.isEmpty())
        return std::nullopt;
    if (included.fileName.isEmpty())
        included.fileName = programFile;
    return included;
}

QString includedMessageText(const TIncludedItem& included, int subLine, const QString& message)
{
    return QStringLiteral("In %1 %2, line %3: %4")
        .arg(included.fileName, included.itemName)
        .arg(subLine)
        .arg(message);
}

namespace {

QString markText(const TCustomLanguage* language, const TCompileMessage& message, const QStringList& lines)
{
    // A subLine above 0 means the message came from that line inside an included item.
    if (message.subLine <= 0)
        return message.message;
    if (const auto included = includedItemAt(language, lines, message.line, message.file))
        return includedMessageText(*included, message.subLine, message.message);
    // When the line cannot be read as an include, the message keeps its sub-line but names no
    // item.
    return QStringLiteral("In an included item, line %1: %2").arg(message.subLine).arg(message.message);
}

} // namespace

QList<TLineMessage> compileMarksFor(const TCustomLanguage* language, const QString& listing,
    const QString& fileName, const QString& itemName, const QStringList& lines)
{
    QList<TLineMessage> marks;
    const int lineCount = int(lines.size());
    if (!language || !language->Parser() || lineCount <= 0)
        return marks;
    const TCompileMessageReader reader = TCompileMessageReader::fromInfo(language->Parser()->Info());
    for (const TCompileMessage& message : reader.read(listing, fileName, itemName)) {
        if (message.item != itemName || message.file != fileName)
            continue;
        const int line = message.line > 0 ? std::min(message.line, lineCount) - 1 : lineCount - 1;
        marks.append(
            { line, markText(language, message, lines), message.severity == TCompileSeverity::Warning });
    }
    return marks;
}
