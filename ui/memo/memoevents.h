#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QObject;

// Font style bits of a painted token.
enum TMemoFontStyle : int {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

// Raised before a line is coloured, with the line's text.
using TInitLineEvent = std::function<void(QObject* sender, const QString& text)>;

// Raised again and again for the next token of the line: the handler sets
// value to the token's text, its colours and font style bits, and ok to
// false when the line has no further token.
using TNextTokenEvent = std::function<void(QObject* sender, QString& value, QColor& foreColor,
                                           QColor& backColor, int& fontStyle, bool& ok)>;
