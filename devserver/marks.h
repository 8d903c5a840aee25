#pragma once

#include <QChar>
#include <QString>

namespace devserver {

// The mark characters as they appear in records held as QString (one
// character per byte, ISO-8859-1).
inline constexpr QChar kItemMark{0xFF};
inline constexpr QChar kFieldMark{0xFE};
inline constexpr QChar kValueMark{0xFD};
inline constexpr QChar kSubValueMark{0xFC};
inline constexpr QChar kTextMark{0xFB};

// True when the text holds a mark character (text mark to item mark). A
// record id never does: a list of ids joined by field marks would split it.
inline bool holdsMark(const QString& text)
{
    for (QChar c : text) {
        if (c >= kTextMark && c <= kItemMark)
            return true;
    }
    return false;
}

} // namespace devserver
