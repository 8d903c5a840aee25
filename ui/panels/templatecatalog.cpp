/*
 * Lists, reads and writes the template folder and prepares a template's text for a new item.
 * Reading and saving both map one byte to one character. Saving checks both names and every
 * character before it makes any folder. A new item's text is then made with newItemText and
 * fillTemplateName.
 */
#include "templatecatalog.h"

#include "localfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QList<TTemplateCategory> listTemplateCategories(const QString& templateFolder)
{
    QList<TTemplateCategory> categories;
    QStringList folders;
    // A template folder that cannot be listed, or has no sub-folders, gives an empty list.
    if (!ListSubfolders(templateFolder, folders))
        return categories;
    for (const QString& folder : folders) {
        QStringList files;
        // A sub-folder whose files cannot be listed is skipped like one without templates.
        if (!ListFiles(folder, QStringLiteral("*.txt"), files))
            continue;
        TTemplateCategory category{QFileInfo(folder).fileName(), {}};
        for (const QString& file : files) {
            const QString name = StripExtension(file);
            if (!name.isEmpty())
                category.templates.append(name);
        }
        // A category shows only as the heading of its templates.
        if (!category.templates.isEmpty())
            categories.append(category);
    }
    return categories;
}

QString templateFilePath(const QString& templateFolder, const QString& category, const QString& name)
{
    return JoinPath(JoinPath(templateFolder, category), name) + QStringLiteral(".txt");
}

bool readTemplateText(const QString& path, QString& text)
{
    QByteArray bytes;
    QString error;
    if (!ReadFileBytes(path, bytes, error))
        return false;
    // Latin-1 turns each byte into the character of the same code, so any file reads without
    // failing.
    text = QString::fromLatin1(bytes);
    return true;
}

bool isTemplateName(const QString& name)
{
    if (name.trimmed().isEmpty() || name.startsWith(u'.'))
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool saveTemplateText(const QString& templateFolder, const QString& category, const QString& name,
    const QString& text, QString& error)
{
    if (!isTemplateName(category) || !isTemplateName(name)) {
        error = QStringLiteral("A template and its category need names that can stand as file names");
        return false;
    }
    for (const QChar c : text) {
        // Above 0xFF is beyond Latin-1, which toLatin1 below could not write back unchanged.
        if (c.unicode() > 0xFF) {
            error = QStringLiteral("The character ") + c + QStringLiteral(" cannot be kept in a template file");
            return false;
        }
    }
    const QString folder = JoinPath(templateFolder, category);
    // mkpath also succeeds when the folder already exists, so saving over a template is allowed.
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("Cannot make the folder ") + folder;
        return false;
    }
    const QString path = templateFilePath(templateFolder, category, name);
    if (!WriteFileBytes(path, text.toLatin1())) {
        error = QStringLiteral("Cannot write ") + path;
        return false;
    }
    return true;
}

QString newItemText(const QString& templateText)
{
    QString text = templateText;
    // Every trailing CR and LF goes, so "A\r\n\r\n" becomes "A".
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

QString programNameOf(const QString& text)
{
    // The capture stops at whitespace, "(" or ";", so "FUNCTION GET.X(A)" gives GET.X; the keyword
    // may be in any case.
    static const QRegularExpression statement(
        QStringLiteral("^\\s*(?:PROGRAM|SUBROUTINE|FUNCTION)\\s+([^\\s(;]+)"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    return statement.match(text).captured(1);
}

QString fillTemplateName(const QString& text, const QString& name)
{
    const QString placeholder = QString::fromUtf16(kTemplateNamePlaceholder);
    // The comparison is case-sensitive, so "PROGRAM name" is left as it is.
    if (programNameOf(text) != placeholder)
        return text;
    // NAME counts only when no word character, dot or $ stands beside it: in "CUST.NAME" or
    // "NAMES" it stays.
    static const QRegularExpression word(QStringLiteral("(?<![\\w.$])NAME(?![\\w.$])"));
    // Matches are replaced one by one, so that the name is taken literally.
    QString filled;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : word.globalMatch(text)) {
        filled += QStringView(text).mid(from, match.capturedStart() - from);
        filled += name;
        from = match.capturedEnd();
    }
    // The text after the last match, or all of it when there was none.
    filled += QStringView(text).mid(from);
    return filled;
}
