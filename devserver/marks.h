#pragma once

#include <QChar>

namespace devserver {

// The mark characters as they appear in records held as QString (one
// character per byte, ISO-8859-1).
inline constexpr QChar kItemMark{0xFF};
inline constexpr QChar kFieldMark{0xFE};
inline constexpr QChar kValueMark{0xFD};
inline constexpr QChar kSubValueMark{0xFC};
inline constexpr QChar kTextMark{0xFB};

} // namespace devserver
