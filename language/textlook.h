#pragma once

#include <QFlags>

// A colour as the definition files and the painting callbacks carry it:
// red + green * 256 + blue * 65536 (red in the low byte).
using TColor = int;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
// "No colour": the token's own colour is kept where this is given.
inline constexpr TColor clNone = 0x1FFFFFFF;

enum class TFontStyle : unsigned { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)
