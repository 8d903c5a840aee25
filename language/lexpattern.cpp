/*
 * Compiles one pattern's text into a TLexem in a single left-to-right scan. PatternReader keeps a
 * cursor into the text. read() takes an optional leading "^" and then calls readElement() until
 * the text is used up. readElement() chooses a one-character element, a set or a literal run by
 * the next character, and each reader moves the shared cursor past what it consumed.
 */
#include "lexpattern.h"

namespace {

TLexBit makeBit(TLexType type, const QString& value)
{
    TLexBit bit;
    bit.T = type;
    bit.V = value;
    return bit;
}

class PatternReader {
public:
    // The reader keeps a reference to the text, so it must not outlive it; compileLexPattern uses
    // it within one expression.
    explicit PatternReader(const QString& patternText) : p(patternText), n(int(patternText.size())) {}

    std::unique_ptr<TLexem> read(int value, int tokClass)
    {
        auto lexem = std::make_unique<TLexem>();
        lexem->V = value;
        lexem->C = tokClass;
        if (n > 0 && p[0] == u'^') {
            lexem->SOL = true;
            i = 1;
        }
        while (i < n)
            lexem->L.push_back(readElement());
        // A lone "^" leaves no elements, and a leading end-of-line element has no first character;
        // both yield null.
        if (lexem->L.empty() || lexem->L.front().T == TLexType::lexEOL)
            return nullptr;
        return lexem;
    }

private:
    const QString& p;
    const int n;
    int i = 0;

    bool hasFollower() const { return i + 1 < n; }

    TLexBit readElement()
    {
        const QChar c = p[i];
        if (c == u'!' && hasFollower())
            return charElement(TLexType::lexNot);
        if (c == u'.' && hasFollower()) {
            if (p[i + 1] == u'$') {
                i += 2;
                return makeBit(TLexType::lexEOL, QString());
            }
            return charElement(TLexType::lexUntil);
        }
        if (c == u'[')
            return readSet();
        return readLiteral();
    }

    TLexBit charElement(TLexType type)
    {
        TLexBit bit = makeBit(type, QString(p[i + 1]));
        i += 2;
        return bit;
    }

    TLexBit readLiteral()
    {
        // The first character is never a stop here, so each call consumes at least one character
        // and read() always advances. A backslash keeps the next character even when it is "!",
        // "." or "[".
        TLexBit bit = makeBit(TLexType::lexAny, QString());
        while (i < n) {
            const QChar c = p[i];
            if ((c == u'!' || c == u'.') && hasFollower())
                break;
            if (c == u'[')
                break;
            if (c == u'\\' && hasFollower()) {
                bit.V += p[i + 1];
                i += 2;
                continue;
            }
            bit.V += c;
            ++i;
        }
        return bit;
    }

    static void addTo(TLexBit& bit, char16_t c)
    {
        bit.V += QChar(c);
        bit.Set.add(c);
    }

    static void addEscape(TLexBit& bit, QChar e)
    {
        switch (e.unicode()) {
        case u'e': addTo(bit, 27); break;
        case u'n': addTo(bit, u'\n'); break;
        case u'r': addTo(bit, u'\r'); break;
        case u't': addTo(bit, u'\t'); break;
        case u'w':
            for (char16_t w : {u' ', u'\t', u'\r', u'\n'})
                addTo(bit, w);
            break;
        default: addTo(bit, e.unicode()); break;
        }
    }

    // The set runs to the next "]"; the last character of the pattern closes
    // a set that is still open.
    TLexBit readSet()
    {
        TLexBit bit = makeBit(TLexType::lexSet, QString());
        ++i;
        int previous = -1;  // the character a range starts after
        while (i < n) {
            // The last character of the text ends the set and is consumed without being added, so
            // "[ab" holds only a.
            if (i == n - 1 || p[i] == u']') {
                ++i;
                break;
            }
            const QChar c = p[i];
            if (c == u'\\') {
                addEscape(bit, p[i + 1]);
                previous = u'\\';
                i += 2;
            } else if (c == u'-' && previous >= 0 && i + 1 < n - 1 && p[i + 1] != u']') {
                const int last = p[i + 1].unicode();
                for (int r = previous + 1; r <= last; ++r)
                    addTo(bit, char16_t(r));
                previous = last;
                i += 2;
            } else {
                addTo(bit, c.unicode());
                previous = c.unicode();
                ++i;
            }
        }
        if (i < n && p[i] == u'+') {
            bit.T = TLexType::lexWhile;
            ++i;
        }
        // Every code whose upper-case fold is in Set goes in: with A in Set, both A and a are
        // added.
        for (char16_t c = 0; c < 256; ++c) {
            const char16_t folded = c >= u'a' && c <= u'z' ? c - 32 : c;
            if (bit.Set.contains(folded))
                bit.FoldedSet.add(c);
        }
        return bit;
    }
};

}  // namespace

std::unique_ptr<TLexem> compileLexPattern(const QString& patternText, int value, int tokClass)
{
    return PatternReader(patternText).read(value, tokClass);
}
