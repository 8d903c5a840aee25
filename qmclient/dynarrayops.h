#pragma once

#include <string>
#include <string_view>

// The local dynamic-array helpers of the client library, on 8-bit strings.
// Positions are 1-based; -1 as a position appends. A missing part yields an
// empty result.
namespace qmclient::dynarray {

inline constexpr char kFieldMark = char(0xFE);
inline constexpr char kValueMark = char(0xFD);
inline constexpr char kSubValueMark = char(0xFC);

std::string extract(std::string_view src, int field, int value, int subValue);
std::string replace(std::string_view src, int field, int value, int subValue, std::string_view text);
std::string insert(std::string_view src, int field, int value, int subValue, std::string_view text);
std::string remove(std::string_view src, int field, int value, int subValue);

// Number of delimited parts (0 for an empty string).
int dcount(std::string_view src, std::string_view delimiter);
// `occurrences` parts starting at part `first`, delimited by the first
// character of `delimiter`.
std::string field(std::string_view src, std::string_view delimiter, int first, int occurrences);
// Replaces `occurrences` occurrences (below 1: all) from occurrence `start`.
std::string change(std::string_view src, std::string_view from, std::string_view to, int occurrences,
                   int start);

// Searches `item` at the level the positions name (fields when `field` is
// below 1, values of the field when `value` is below 1, else sub-values).
// `order` is "", "AL", "AR", "DL" or "DR". Answers found; `position` gets
// the position found, or where the item would be inserted.
bool locate(std::string_view item, std::string_view src, int field, int value, int subValue,
            int& position, std::string_view order);

} // namespace qmclient::dynarray
