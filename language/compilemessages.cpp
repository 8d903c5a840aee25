/*
 * Turns a compiler's listing into messages. fromInfo picks out a definition's COMPILEITEM,
 * COMPILEERROR and COMPILEWARNING keys, compiles them in number order, and keeps a problem line
 * for each one that does not compile. read splits the listing into lines and tries the item
 * patterns first. A matching item line changes the file and item that later message lines fall
 * back on. Otherwise the message patterns are tried, and the first one that matches wins.
 */
#include "compilemessages.h"

#include "dynarray.h"

#include <QMultiMap>

#include <utility>

namespace {

enum class PatternKind { Item, Error, Warning };

const QRegularExpression& patternKey()
{
    // One or two digits, so COMPILEERROR1 and COMPILEERROR01 both match, and both have number 1.
    static const QRegularExpression key(QStringLiteral("^COMPILE(ITEM|ERROR|WARNING)([0-9]{1,2})$"));
    return key;
}

PatternKind kindOf(const QString& word)
{
    if (word == u"ITEM")
        return PatternKind::Item;
    return word == u"ERROR" ? PatternKind::Error : PatternKind::Warning;
}

QString captured(const QRegularExpressionMatch& match, const QString& name)
{
    // A group the pattern does not name gives an empty string, so every optional group can be
    // asked for in the same way.
    return match.regularExpression().namedCaptureGroups().contains(name) ? match.captured(name) : QString();
}

QStringList listingLines(QString output)
{
    // CR LF is replaced first so that splitting on LF leaves no stray CR at line ends. Field marks
    // end lines too.
    output.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    output.replace(FieldMark, u'\n');
    return output.split(u'\n');
}

} // namespace

TCompileMessageReader TCompileMessageReader::fromInfo(const QHash<QString, QString>& info)
{
    // Ordered by number, then by kind, so the file's numbering decides which
    // pattern is tried first.
    QMultiMap<std::pair<int, int>, std::pair<PatternKind, QString>> ordered;
    for (auto it = info.cbegin(); it != info.cend(); ++it) {
        const QRegularExpressionMatch key = patternKey().match(it.key());
        if (!key.hasMatch())
            continue;
        const PatternKind kind = kindOf(key.captured(1));
        // Keyed by number, then by kind, so COMPILEITEM02 (kind 0) is tried before COMPILEERROR02.
        // The multimap keeps keys that share a number, such as COMPILEERROR1 and COMPILEERROR01.
        ordered.insert({ key.captured(2).toInt(), int(kind) }, { kind, it.key() });
    }
    TCompileMessageReader reader;
    for (const auto& [kind, key] : ordered) {
        QRegularExpression expression(info.value(key));
        if (!expression.isValid()) {
            // A broken pattern is only reported; the other patterns still load.
            reader.m_problems.append(QStringLiteral("%1: %2 at offset %3")
                                         .arg(key, expression.errorString())
                                         .arg(expression.patternErrorOffset()));
            continue;
        }
        if (kind == PatternKind::Item)
            reader.m_itemPatterns.append(expression);
        else
            reader.m_messagePatterns.append({ expression,
                kind == PatternKind::Error ? TCompileSeverity::Error : TCompileSeverity::Warning });
    }
    return reader;
}

QList<TCompileMessage> TCompileMessageReader::read(
    const QString& output, const QString& file, const QString& item) const
{
    QList<TCompileMessage> messages;
    QString currentFile = file;
    QString currentItem = item;
    const QStringList lines = listingLines(output);
    for (int index = 0; index < lines.size(); ++index) {
        const QString& line = lines.at(index);
        bool named = false;
        for (const QRegularExpression& pattern : m_itemPatterns) {
            const QRegularExpressionMatch match = pattern.match(line);
            if (!match.hasMatch())
                continue;
            const QString matchedFile = captured(match, QStringLiteral("file"));
            // An item line without a "file" group falls back on the caller's file, not on the file
            // of an earlier item line.
            currentFile = matchedFile.isEmpty() ? file : matchedFile;
            currentItem = captured(match, QStringLiteral("item"));
            named = true;
            break;
        }
        // An item line is never also read as a message.
        if (named)
            continue;
        for (const MessagePattern& pattern : m_messagePatterns) {
            const QRegularExpressionMatch match = pattern.expression.match(line);
            if (!match.hasMatch())
                continue;
            TCompileMessage message;
            const QString matchedFile = captured(match, QStringLiteral("file"));
            const QString matchedItem = captured(match, QStringLiteral("item"));
            message.file = matchedFile.isEmpty() ? currentFile : matchedFile;
            message.item = matchedItem.isEmpty() ? currentItem : matchedItem;
            message.line = captured(match, QStringLiteral("line")).toInt();
            message.subLine = captured(match, QStringLiteral("subline")).toInt();
            const QString text = captured(match, QStringLiteral("message"));
            // Without a "message" group, the whole listing line, trimmed, becomes the text.
            message.message = (text.isEmpty() ? line : text).trimmed();
            message.severity = pattern.severity;
            message.listingLine = index;
            messages.append(message);
            break;
        }
    }
    return messages;
}
