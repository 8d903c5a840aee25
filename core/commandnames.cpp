/*
 * Writes a file or item name as one word of a generated command line: plain names go bare, others
 * go inside the first quote character they lack, and a name that nothing can wrap gets no answer.
 */
#include "commandnames.h"

namespace {

bool isPlainNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'.'
        || u == u'_' || u == u'$' || u == u'%' || u == u'&' || u == u'-';
}

// Marks (U+00FB to U+00FF) and control characters would split
// or end the command line.
bool breaksCommandLine(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || (u >= 0xFB && u <= 0xFF);
}

} // namespace

std::optional<QString> QuotedCommandName(const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    // The scan goes on past a non-plain character, because a later mark or control character must
    // still reject the name.
    bool plain = true;
    for (QChar c : name) {
        if (breaksCommandLine(c))
            return std::nullopt;
        plain = plain && isPlainNameChar(c);
    }
    if (plain)
        return name;
    // Tried in this order, so a name holding a blank and a double quote comes back in single
    // quotes.
    for (QChar quote : { QChar(u'"'), QChar(u'\''), QChar(u'\\') }) {
        if (!name.contains(quote))
            return quote + name + quote;
    }
    return std::nullopt;
}

std::optional<QString> QuotedCommandFileName(const QString& fileName)
{
    static const QString dict = QStringLiteral("DICT ");
    if (!fileName.startsWith(dict, Qt::CaseInsensitive))
        return QuotedCommandName(fileName);
    const auto name = QuotedCommandName(fileName.mid(dict.size()));
    // Only the part after "DICT " is quoted, and the prefix keeps its case: "dict my file" becomes
    // dict "my file".
    return name ? std::optional(fileName.left(dict.size()) + *name) : std::nullopt;
}

QString UnquotableNameReason(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("an empty name cannot be given in a command");
    return QStringLiteral("the name ") + name
        + QStringLiteral(" holds all three quote characters (\" ' \\), a mark or a control character,"
                         " and cannot be given in a command");
}
