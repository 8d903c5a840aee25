/*
 * Turns a colour text into one integer: '#' and three hexadecimal pairs give red, green and blue,
 * and any other text is lower-cased and looked up in ColourTable.
 */
#include "colourtable.h"

#include "conversionerror.h"
#include "stringutils.h"

namespace {

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// A two-digit hexadecimal pair at a 1-based position; 0 when it is not one.
int hexPair(const QString& text, int position)
{
    const QString pair = SafeCopy(text, position, 2);
    // A short or non-hexadecimal pair counts as 0 instead of failing the whole colour.
    if (pair.length() != 2 || !isHexDigit(pair.at(0)) || !isHexDigit(pair.at(1)))
        return 0;
    return pair.toInt(nullptr, 16);
}

} // namespace

int ColourValue(int red, int green, int blue)
{
    // Each part takes its own byte: red 255, green 128, blue 0 gives 255 + 32768 = 33023.
    return red + green * 256 + blue * 65536;
}

int ColourOf(const QString& text)
{
    if (text.startsWith(QLatin1Char('#')))
        return ColourValue(hexPair(text, 2), hexPair(text, 4), hexPair(text, 6));
    const QString name = text.toLower();
    for (int i = 0; i < ColourTableSize; ++i) {
        const TColourRow& row = ColourTable[i];
        if (name == QLatin1String(row.name))
            return ColourValue(row.red, row.green, row.blue);
    }
    throw TConversionError(QStringLiteral("Not matching colour name found"));
}
