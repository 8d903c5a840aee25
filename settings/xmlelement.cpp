#include "xmlelement.h"

namespace {

const int MaxDepth = 64;
// The longest entity body read between "&" and ";", as in "#x010FFFF".
const qsizetype MaxEntityBody = 9;

class ElementReader {
public:
    explicit ElementReader(const QString& text)
        : fText(text)
    {
    }

    bool readDocument(TXmlElement& root)
    {
        if (!skipMisc())
            return false;
        return readElement(root, 0);
    }

private:
    bool atEnd() const { return fPos >= fText.length(); }
    bool startsWith(QLatin1String s) const { return QStringView(fText).mid(fPos).startsWith(s); }

    void skipBlanks()
    {
        while (!atEnd() && fText.at(fPos).isSpace())
            ++fPos;
    }

    // Moves past the next `terminator`; false when there is none.
    bool skipPast(QLatin1String terminator)
    {
        const qsizetype found = fText.indexOf(terminator, fPos);
        if (found < 0)
            return false;
        fPos = found + terminator.size();
        return true;
    }

    // Blanks, declarations, processing instructions, comments and a doctype.
    bool skipMisc()
    {
        for (;;) {
            skipBlanks();
            if (startsWith(QLatin1String("<?"))) {
                if (!skipPast(QLatin1String("?>")))
                    return false;
            } else if (startsWith(QLatin1String("<!--"))) {
                if (!skipPast(QLatin1String("-->")))
                    return false;
            } else if (startsWith(QLatin1String("<!"))) {
                if (!skipPast(QLatin1String(">")))
                    return false;
            } else {
                return !atEnd();
            }
        }
    }

    static bool endsName(QChar c)
    {
        return c.isSpace() || c == QLatin1Char('>') || c == QLatin1Char('/') || c == QLatin1Char('=');
    }

    QString readName()
    {
        const qsizetype start = fPos;
        while (!atEnd() && !endsName(fText.at(fPos)) && fText.at(fPos) != QLatin1Char('<'))
            ++fPos;
        return fText.mid(start, fPos - start);
    }

    bool readAttribute(TXmlElement& element)
    {
        if (readName().isEmpty())
            return false;
        skipBlanks();
        if (atEnd() || fText.at(fPos) != QLatin1Char('='))
            return false;
        ++fPos;
        skipBlanks();
        if (atEnd() || (fText.at(fPos) != QLatin1Char('"') && fText.at(fPos) != QLatin1Char('\'')))
            return false;
        const QChar quote = fText.at(fPos++);
        const qsizetype close = fText.indexOf(quote, fPos);
        if (close < 0)
            return false;
        if (!element.hasAttribute) {
            element.attribute = UnescapeXmlText(fText.mid(fPos, close - fPos));
            element.hasAttribute = true;
        }
        fPos = close + 1;
        return true;
    }

    // The start tag after its "<"; `empty` tells whether it closed with "/>".
    bool readStartTag(TXmlElement& element, bool& empty)
    {
        element.name = readName();
        if (element.name.isEmpty())
            return false;
        for (;;) {
            skipBlanks();
            if (atEnd())
                return false;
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

    bool readEndTag(const TXmlElement& element)
    {
        fPos += 2;
        const QString name = readName();
        skipBlanks();
        if (atEnd() || fText.at(fPos) != QLatin1Char('>') || name != element.name)
            return false;
        ++fPos;
        return true;
    }

    bool readText(TXmlElement& element)
    {
        if (startsWith(QLatin1String("<![CDATA["))) {
            fPos += 9;
            const qsizetype close = fText.indexOf(QLatin1String("]]>"), fPos);
            if (close < 0)
                return false;
            element.text += fText.mid(fPos, close - fPos);
            fPos = close + 3;
            return true;
        }
        qsizetype next = fText.indexOf(QLatin1Char('<'), fPos);
        if (next < 0)
            next = fText.length();
        element.text += UnescapeXmlText(fText.mid(fPos, next - fPos));
        fPos = next;
        return true;
    }

    bool readElement(TXmlElement& element, int depth)
    {
        if (depth > MaxDepth || atEnd() || fText.at(fPos) != QLatin1Char('<'))
            return false;
        ++fPos;
        bool empty = false;
        if (!readStartTag(element, empty))
            return false;
        if (empty)
            return true;
        while (!atEnd()) {
            if (startsWith(QLatin1String("</")))
                return readEndTag(element);
            if (startsWith(QLatin1String("<!--"))) {
                if (!skipPast(QLatin1String("-->")))
                    return false;
            } else if (fText.at(fPos) == QLatin1Char('<') && !startsWith(QLatin1String("<![CDATA["))) {
                element.children.emplace_back();
                if (!readElement(element.children.back(), depth + 1))
                    return false;
            } else if (!readText(element)) {
                return false;
            }
        }
        return false;  // the element was never closed
    }

    const QString& fText;
    qsizetype fPos = 0;
};

// The character of an entity body ("amp", "#39", "#x27"); false when unknown.
bool entityChar(QStringView body, QString& out)
{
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
    if (body.size() < 2 || body.at(0) != QLatin1Char('#'))
        return false;
    bool ok = false;
    const bool hex = body.at(1) == QLatin1Char('x') || body.at(1) == QLatin1Char('X');
    const uint code = (hex ? body.mid(2) : body.mid(1)).toUInt(&ok, hex ? 16 : 10);
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    const char32_t cp = char32_t(code);
    out = QString::fromUcs4(&cp, 1);
    return true;
}

} // namespace

bool ParseXmlElement(const QString& document, TXmlElement& root)
{
    TXmlElement element;
    ElementReader reader(document);
    if (!reader.readDocument(element))
        return false;
    root = std::move(element);
    return true;
}

QString UnescapeXmlText(const QString& text)
{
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
        if (semicolon >= 0 && entityChar(QStringView(text).mid(amp + 1, semicolon), ch)) {
            result += ch;
            pos = amp + 1 + semicolon + 1;
        } else {
            result += QLatin1Char('&');
            pos = amp + 1;
        }
    }
    return result;
}
