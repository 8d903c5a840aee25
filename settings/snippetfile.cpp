#include "snippetfile.h"

#include "xmlelement.h"

namespace {

const QString LineEnd = QStringLiteral("\r\n");
const QString StoredLineBreak = QStringLiteral("\\n");

// Code points beyond the 8-bit range as numeric references.
QString referenceWideChars(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const char32_t cp : text.toUcs4()) {
        if (cp > 0xFF)
            result += QStringLiteral("&#%1;").arg(uint(cp));
        else
            result += QChar(char16_t(cp));
    }
    return result;
}

QString escapeText(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"))
        .replace(QLatin1Char('\''), QLatin1String("&pos;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return referenceWideChars(escaped);
}

// Attribute values are trimmed; a double quote would end the value early.
QString attributeValue(const QString& value)
{
    QString trimmed = value.trimmed();
    return referenceWideChars(trimmed.replace(QLatin1Char('"'), QLatin1String("&quot;")));
}

QString snippetLine(const TSnippet& snippet)
{
    QString content = escapeText(snippet.content());
    content.replace(QLatin1Char('\r'), StoredLineBreak);
    return QStringLiteral("    <snippet title=\"%1\">%2</snippet>").arg(attributeValue(snippet.title()), content);
}

void appendFolder(QString& text, const QString& name, const TSnippets::SnippetList& snippets)
{
    const QString start = QStringLiteral("  <folder name=\"%1\">").arg(attributeValue(name));
    if (snippets.empty()) {
        text += start + QLatin1String("</folder>") + LineEnd;
        return;
    }
    text += start + LineEnd;
    for (const auto& snippet : snippets)
        text += snippetLine(*snippet) + LineEnd;
    text += QLatin1String("  </folder>") + LineEnd;
}

// Line and column in the file's text of what stands at `position` once
// every CR and LF is gone (the reader's view of the file).
void placeInFile(const QString& fileText, qsizetype position, int& line, int& column)
{
    line = 1;
    column = 1;
    qsizetype seen = 0;
    for (const QChar c : fileText) {
        if (c == QLatin1Char('\n')) {
            ++line;
            column = 1;
        } else if (c != QLatin1Char('\r')) {
            if (seen == position)
                return;
            ++seen;
            ++column;
        }
    }
}

// The folders of the root element; of a damaged file, the folders whose
// start tag was read and the snippets read whole.
std::vector<TSnippetFolder> foldersOf(const TXmlElement& root)
{
    std::vector<TSnippetFolder> folders;
    for (const TXmlElement& folderElement : root.children) {
        TSnippetFolder folder;
        folder.name = folderElement.attribute;
        for (const TXmlElement& snippetElement : folderElement.children) {
            if (!snippetElement.complete)
                continue;
            QString content = snippetElement.text;
            content.replace(StoredLineBreak, QLatin1String("\r"));
            folder.snippets.emplace_back(snippetElement.attribute, content);
        }
        folders.push_back(std::move(folder));
    }
    return folders;
}

} // namespace

QByteArray WriteSnippetDocument(const TSnippets::FolderMap& folders)
{
    QString text = QLatin1String("<?xml version=\"1.0\"?>") + LineEnd;
    if (folders.empty()) {
        text += QLatin1String("<snippets></snippets>") + LineEnd;
        return text.toLatin1();
    }
    text += QLatin1String("<snippets>") + LineEnd;
    for (const auto& [name, snippets] : folders)
        appendFolder(text, name, snippets);
    text += QLatin1String("</snippets>") + LineEnd;
    return text.toLatin1();
}

bool ReadSnippetDocument(
    const QByteArray& bytes, std::vector<TSnippetFolder>& folders, TSnippetFileFault* fault)
{
    // 8-bit text; a file saved by an editor as UTF-8 with a byte-order mark
    // is read as such.
    const QByteArray utf8Mark("\xEF\xBB\xBF");
    const QString fileText
        = bytes.startsWith(utf8Mark) ? QString::fromUtf8(bytes.mid(3)) : QString::fromLatin1(bytes);
    QString text = fileText;
    text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    TXmlElement root;
    TXmlFault xmlFault;
    const bool whole = ParseXmlElement(text, root, xmlFault);
    folders = foldersOf(root);
    if (!whole && fault) {
        placeInFile(fileText, xmlFault.position, fault->line, fault->column);
        fault->reason = xmlFault.reason;
    }
    return whole;
}
