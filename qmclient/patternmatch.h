#pragma once

#include <optional>
#include <string>
#include <string_view>

// Pattern matching of the client library: "nN" digits, "nA" letters, "nX"
// any characters (n = 0: any number; "n-m": n to m), quoted or plain
// literal text. Alternative patterns are separated by value marks.
namespace qmclient::pattern {

bool matches(std::string_view text, std::string_view pattern);

// The text that component `component` (1-based) matched, or nothing when the
// text does not match.
std::optional<std::string> matchField(std::string_view text, std::string_view pattern, int component);

} // namespace qmclient::pattern
