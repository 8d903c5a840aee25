/*
 * Turns a store document into a tree of TXmlElement in one pass over the text, and turns entity
 * references back into characters. ElementReader holds a reference to the text, a cursor fPos and
 * the first fault. readDocument skips what comes before the first element, then readElement
 * recurses through readStartTag, readAttribute, readText, readChild and readEndTag; each of these
 * advances fPos and answers false at its first fault, which unwinds the whole recursion. A child
 * is attached to its parent once its start tag was read whole, so a failed read still leaves a
 * partial tree. UnescapeXmlText, with entityChar, resolves entities in attribute values and in
 * text outside CDATA.
 */
#include "xmlelement.h"

namespace {

// Depth counts from 0 at the root and readElement refuses a depth above this, so the root and 64
// levels of nesting below it are read, and a 66th level fails.
const int MaxDepth = 64;
// The longest entity body read between "&" and ";", as in "#x010FFFF".
const qsizetype MaxEntityBody = 9;

// Made once per document. fText is a reference, so the text must outlive the reader;
// ParseXmlElement keeps both on its own stack.
class ElementReader {
public:
    explicit ElementReader(const QString& text)
        : fText(text)
    {
    }

    // Reads only the first top-level element; anything after its end tag is never looked at.
    bool readDocument(TXmlElement& root)
    {
        if (!skipMisc())
            return false;
        // skipMisc succeeds only when text remains, so at() is in range here; a document such as
        // "abc" stops at its first character.
        if (fText.at(fPos) != QLatin1Char('<'))
            return fail(QStringLiteral("text where an element belongs"));
        // The root has no parent to attach it to, so `opened` is not looked at; ParseXmlElement
        // keeps the root whether or not it was opened.
        bool opened = false;
        return readElement(root, 0, opened);
    }

    // position stays -1 when reading never failed.
    const TXmlFault& fault() const { return fFault; }

private:
    bool atEnd() const { return fPos >= fText.length(); }
    // Compares through a view, so the rest of the text is not copied on each test.
    bool startsWith(QLatin1String s) const { return QStringView(fText).mid(fPos).startsWith(s); }

    // Notes where and why reading stops; the first fault is the one that counts.
    bool fail(const QString& reason)
    {
        // fPos at the time of the first failure is the position reported; later calls cannot move
        // it.
        if (fFault.position < 0) {
            fFault.position = fPos;
            fFault.reason = reason;
        }
        return false;
    }
    bool failAtEnd(const QString& reason)
    {
        // Gives "the file ends inside a tag" when the text ran out, and "broken tag" when some
        // unexpected character stopped the tag.
        return fail(atEnd() ? QStringLiteral("the file ends ") + reason : QStringLiteral("broken tag"));
    }

    void skipBlanks()
    {
        while (!atEnd() && fText.at(fPos).isSpace())
            ++fPos;
    }

    // Moves past the next `terminator`; false when there is none.
    bool skipPast(QLatin1String terminator, const char* what)
    {
        // The search starts at fPos, which is still on the opening "<?" or "<!", and the cursor
        // lands just past the terminator.
        const qsizetype found = fText.indexOf(terminator, fPos);
        if (found < 0)
            return fail(QStringLiteral("unterminated ") + QLatin1String(what));
        fPos = found + terminator.size();
        return true;
    }

    // Blanks, declarations, processing instructions, comments and a doctype.
    bool skipMisc()
    {
        // Loops so that any number of declarations and comments, in any order and with blanks
        // between them, come before the element.
        for (;;) {
            skipBlanks();
            if (startsWith(QLatin1String("<?"))) {
                if (!skipPast(QLatin1String("?>"), "declaration"))
                    return false;
            } else if (startsWith(QLatin1String("<!--"))) {
                if (!skipPast(QLatin1String("-->"), "comment"))
                    return false;
            } else if (startsWith(QLatin1String("<!"))) {
                if (!skipPast(QLatin1String(">"), "declaration"))
                    return false;
            } else {
                // Empty or all-blank text, or text holding only declarations and comments, fails
                // with "no element".
                return !atEnd() || fail(QStringLiteral("no element"));
            }
        }
    }

    static bool endsName(QChar c)
    {
        // "=" ends a name so that name=value needs no blanks around the sign.
        return c.isSpace() || c == QLatin1Char('>') || c == QLatin1Char('/') || c == QLatin1Char('=');
    }

    QString readName()
    {
        const qsizetype start = fPos;
        // "<" also stops a name: in "<a<b" the name is "a", and the next attribute name comes out
        // empty, which gives "broken tag".
        while (!atEnd() && !endsName(fText.at(fPos)) && fText.at(fPos) != QLatin1Char('<'))
            ++fPos;
        // Empty when the first character already ends a name.
        return fText.mid(start, fPos - start);
    }

    // The attribute's name is read only to move past it; its value is kept only for an element's
    // first attribute.
    bool readAttribute(TXmlElement& element)
    {
        if (readName().isEmpty())
            return failAtEnd(QStringLiteral("inside a tag"));
        skipBlanks();
        if (atEnd() || fText.at(fPos) != QLatin1Char('='))
            return failAtEnd(QStringLiteral("inside a tag"));
        ++fPos;
        skipBlanks();
        if (atEnd() || (fText.at(fPos) != QLatin1Char('"') && fText.at(fPos) != QLatin1Char('\'')))
            return failAtEnd(QStringLiteral("inside a tag"));
        const QChar quote = fText.at(fPos++);
        // The value runs to the next copy of its own quote, so 'it"s' and "it's" both read whole;
        // there is no escape for the quote itself.
        const qsizetype close = fText.indexOf(quote, fPos);
        if (close < 0)
            return fail(QStringLiteral("unterminated attribute value"));
        // Later attributes are still checked for form, but their values are dropped.
        if (!element.hasAttribute) {
            // Entities are resolved here, so v="a&amp;b" keeps "a&b".
            element.attribute = UnescapeXmlText(fText.mid(fPos, close - fPos));
            element.hasAttribute = true;
        }
        fPos = close + 1;
        return true;
    }

    // The start tag after its "<"; `empty` tells whether it closed with "/>".
    bool readStartTag(TXmlElement& element, bool& empty)
    {
        // Called with fPos just after "<".
        element.name = readName();
        if (element.name.isEmpty())
            return failAtEnd(QStringLiteral("inside a tag"));
        // Attributes need no blanks between them: a="1"b="2" reads as two attributes, because
        // readAttribute starts at the name itself.
        for (;;) {
            skipBlanks();
            if (atEnd())
                return failAtEnd(QStringLiteral("inside a tag"));
            // "/>" is tested before ">" so that an empty element is told apart from a start tag.
            if (startsWith(QLatin1String("/>"))) {
                fPos += 2;
                empty = true;
                return true;
            }
            if (fText.at(fPos) == QLatin1Char('>')) {
                ++fPos;
                empty = false;
                return true;
            }
            if (!readAttribute(element))
                return false;
        }
    }

    // Called with fPos on "</". Names compare exactly, case included; blanks are allowed before
    // the ">" but not after "</", so "</ a>" reads an empty name and fails as a wrong end tag.
    bool readEndTag(const TXmlElement& element)
    {
        const qsizetype start = fPos;
        fPos += 2;
        const QString name = readName();
        skipBlanks();
        if (atEnd())
            return failAtEnd(QStringLiteral("inside a tag"));
        if (fText.at(fPos) != QLatin1Char('>'))
            return fail(QStringLiteral("broken tag"));
        if (name != element.name) {
            // Moves back to the "</" so that the fault points at the start of the wrong end tag,
            // not at its end.
            fPos = start;
            return fail(QStringLiteral("</%1> where </%2> belongs").arg(name, element.name));
        }
        ++fPos;
        return true;
    }

    // Reads either one CDATA section or one run of plain text. Each piece is appended, so text
    // split by children or comments is joined: "<a>x<b/>y</a>" gives the text "xy". Blanks are
    // kept as written.
    bool readText(TXmlElement& element)
    {
        if (startsWith(QLatin1String("<![CDATA["))) {
            // 9 is the length of "<![CDATA[".
            fPos += 9;
            const qsizetype close = fText.indexOf(QLatin1String("]]>"), fPos);
            if (close < 0)
                return fail(QStringLiteral("unterminated CDATA section"));
            // CDATA content is kept literally, with no entity resolution.
            element.text += fText.mid(fPos, close - fPos);
            fPos = close + 3;
            return true;
        }
        // Plain text runs to the next "<" or to the end; text left running at the end makes
        // readElement fail with "the file ends before".
        qsizetype next = fText.indexOf(QLatin1Char('<'), fPos);
        if (next < 0)
            next = fText.length();
        element.text += UnescapeXmlText(fText.mid(fPos, next - fPos));
        fPos = next;
        return true;
    }

    // A child element, kept as soon as its start tag was read whole.
    bool readChild(TXmlElement& parent, int depth)
    {
        TXmlElement child;
        bool opened = false;
        const bool read = readElement(child, depth, opened);
        if (opened)
            parent.children.push_back(std::move(child));
        return read;
    }

    // The element at "<"; `opened` tells whether its start tag was read whole.
    bool readElement(TXmlElement& element, int depth, bool& opened)
    {
        if (depth > MaxDepth)
            return fail(QStringLiteral("elements nested too deeply"));
        ++fPos;
        bool empty = false;
        if (!readStartTag(element, empty))
            return false;
        // Set only after the whole start tag, so the caller attaches no half-read element.
        opened = true;
        // An empty element such as "<a/>" keeps complete = true and has no children.
        if (empty)
            return true;
        // Stays false unless the matching end tag is read, so an element cut off by the end of the
        // text, by a failing child or by a wrong end tag is marked incomplete.
        element.complete = false;
        while (!atEnd()) {
            // "</" is tested first, so it always closes this element; a wrong name is a fault, not
            // a closing of some outer element.
            if (startsWith(QLatin1String("</"))) {
                element.complete = readEndTag(element);
                return element.complete;
            }
            if (startsWith(QLatin1String("<!--"))) {
                if (!skipPast(QLatin1String("-->"), "comment"))
                    return false;
            } else if (fText.at(fPos) == QLatin1Char('<') && !startsWith(QLatin1String("<![CDATA["))) {
                if (!readChild(element, depth + 1))
                    return false;
            } else if (!readText(element)) {
                return false;
            }
        }
        // "<a><b>", for example, fails at the end with "the file ends before </b>", and both a and
        // its child b are kept incomplete.
        return fail(QStringLiteral("the file ends before </%1>").arg(element.name));
    }

    const QString& fText;
    // Shared by every read method; each advances it past what it consumed.
    qsizetype fPos = 0;
    TXmlFault fFault;
};

// The character of an entity body ("amp", "#39", "#x27"); false when unknown.
bool entityChar(QStringView body, QString& out)
{
    // Besides the five usual names, "pos" also gives the apostrophe.
    static const struct {
        const char* name;
        char16_t ch;
    } named[] = { { "amp", u'&' }, { "lt", u'<' }, { "gt", u'>' }, { "quot", u'"' }, { "apos", u'\'' },
        { "pos", u'\'' } };
    for (const auto& entity : named) {
        if (body == QLatin1String(entity.name)) {
            out = QChar(entity.ch);
            return true;
        }
    }
    // "#" alone is refused. "#x" passes this check, but its empty number then fails to convert.
    if (body.size() < 2 || body.at(0) != QLatin1Char('#'))
        return false;
    bool ok = false;
    const bool hex = body.at(1) == QLatin1Char('x') || body.at(1) == QLatin1Char('X');
    // "#39" reads "39" in base 10 and "#x27" reads "27" in base 16; both give 39, the apostrophe.
    const uint code = (hex ? body.mid(2) : body.mid(1)).toUInt(&ok, hex ? 16 : 10);
    // Zero, values above the last Unicode code point and the surrogate halves are refused, so the
    // caller keeps such a reference as written.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    const char32_t cp = char32_t(code);
    // A code point above U+FFFF, such as "#x1F600", becomes two UTF-16 units.
    out = QString::fromUcs4(&cp, 1);
    return true;
}

} // namespace

// root and fault are overwritten on every call, even on success, when fault has position -1; the
// tree is built in a local and moved into root.
bool ParseXmlElement(const QString& document, TXmlElement& root, TXmlFault& fault)
{
    TXmlElement element;
    ElementReader reader(document);
    const bool read = reader.readDocument(element);
    root = std::move(element);
    fault = reader.fault();
    return read;
}

QString UnescapeXmlText(const QString& text)
{
    // Text with no "&" is returned as it is, without building a copy.
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype amp = text.indexOf(QLatin1Char('&'), pos);
        if (amp < 0) {
            result += QStringView(text).mid(pos);
            break;
        }
        result += QStringView(text).mid(pos, amp - pos);
        // The ";" is looked for only as far as the longest entity reaches,
        // so text full of bare "&" still reads in one pass.
        const qsizetype semicolon = QStringView(text).mid(amp + 1, MaxEntityBody + 1).indexOf(QLatin1Char(';'));
        QString ch;
        // semicolon is counted from the character after "&". In "a&lt;b", amp is 1, the window
        // "lt;b" has ";" at 2, the body is "lt", and pos becomes 1 + 1 + 2 + 1 = 5, the "b".
        if (semicolon >= 0 && entityChar(QStringView(text).mid(amp + 1, semicolon), ch)) {
            result += ch;
            pos = amp + 1 + semicolon + 1;
        } else {
            // An unknown or unterminated reference keeps its "&", and scanning resumes right after
            // it: "&foo;" stays as written, and "&&amp;" gives "&&".
            result += QLatin1Char('&');
            pos = amp + 1;
        }
    }
    return result;
}
