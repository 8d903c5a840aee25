#include "positionmap.h"

namespace PositionMap {

namespace {

    // Width in UTF-16 units and in UTF-8 bytes of the character that starts at i.
    struct CharWidth {
        int units;
        int bytes;
    };

    CharWidth widthAt(QStringView text, qsizetype i)
    {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            return { 1, 1 };
        if (c < 0x800)
            return { 1, 2 };
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            return { 2, 4 };
        return { 1, 3 }; // the rest of the basic plane, and lone surrogates (U+FFFD)
    }

} // namespace

int utf8Length(QStringView text) { return byteOffsetOfColumn(text, int(text.size())); }

int byteOffsetOfColumn(QStringView line, int column)
{
    int bytes = 0;
    qsizetype i = 0;
    while (i < line.size()) {
        const CharWidth w = widthAt(line, i);
        if (i + w.units > column)
            break;
        bytes += w.bytes;
        i += w.units;
    }
    return bytes;
}

int columnOfByteOffset(QStringView line, int byteOffset)
{
    int bytes = 0;
    qsizetype i = 0;
    while (i < line.size()) {
        const CharWidth w = widthAt(line, i);
        if (bytes + w.bytes > byteOffset)
            break;
        bytes += w.bytes;
        i += w.units;
    }
    return int(i);
}

} // namespace PositionMap
