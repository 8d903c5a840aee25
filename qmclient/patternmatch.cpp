/*
 * Matches text against pattern strings. Each alternative is parsed into components: counted runs
 * of digits, letters or any characters, or literal text. The components are matched against the
 * whole text by backtracking, trying the longest run first. matchFrom records where each component
 * ends, so matchField can cut out the text one component matched. Alternatives are tried in order,
 * and the first one that matches the whole text wins.
 */
#include "patternmatch.h"

#include <cctype>
#include <climits>
#include <vector>

namespace qmclient::pattern {

namespace {

struct Component {
    char type = 'L'; // N, A, X or L (literal)
    // Bounds of the run length for N, A and X components; SIZE_MAX as max means no upper bound.
    std::size_t min = 0;
    std::size_t max = 0;
    // Used only by 'L' components.
    std::string literal;
};

std::size_t readNumber(std::string_view p, std::size_t& i)
{
    std::size_t n = 0;
    // Stops once the value reaches 100000, so a long digit string cannot overflow; digits beyond
    // that point are left unread for the caller.
    while (i < p.size() && std::isdigit(static_cast<unsigned char>(p[i])) && n < 100000)
        n = n * 10 + static_cast<std::size_t>(p[i++] - '0');
    return n;
}

std::vector<Component> parse(std::string_view p)
{
    std::vector<Component> parts;
    std::size_t i = 0;
    while (i < p.size()) {
        const char c = p[i];
        // Quoted text up to the matching quote is one literal. An unclosed quote runs to the end
        // of the pattern, so 'ab gives the literal ab.
        if (c == '"' || c == '\'') {
            const std::size_t end = p.find(c, i + 1);
            const std::size_t stop = end == std::string_view::npos ? p.size() : end;
            parts.push_back({'L', 0, 0, std::string(p.substr(i + 1, stop - i - 1))});
            i = stop == p.size() ? stop : stop + 1;
            continue;
        }
        // A number followed by N, A or X, in either case, is a counted component. 3N means exactly
        // 3, 2-4A means 2 to 4, and 0X means any length. Any other number falls through, and only
        // its first digit becomes a literal on this pass.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t j = i;
            const std::size_t n = readNumber(p, j);
            std::size_t m = n;
            if (j < p.size() && p[j] == '-') {
                ++j;
                m = readNumber(p, j);
            }
            const char t = j < p.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(p[j]))) : 0;
            if (t == 'N' || t == 'A' || t == 'X') {
                // Only an all-zero count (0X, 0-0X) means any length; 0-3N keeps min 0 and max 3.
                const bool any = n == 0 && m == 0;
                parts.push_back({t, any ? 0 : n, any ? SIZE_MAX : m, {}});
                i = j + 1;
                continue;
            }
        }
        // Every other character is a one-character literal.
        parts.push_back({'L', 0, 0, std::string(1, c)});
        ++i;
    }
    return parts;
}

bool fits(char type, char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (type == 'N')
        return std::isdigit(u);
    if (type == 'A')
        return std::isalpha(u);
    // X accepts every character.
    return true;
}

// Matches components from `k` at text position `pos`, recording where each
// component ends in `ends`.
bool matchFrom(const std::vector<Component>& parts, std::size_t k, std::string_view text, std::size_t pos,
               std::vector<std::size_t>& ends)
{
    if (k == parts.size())
        return pos == text.size();
    const Component& part = parts[k];
    if (part.type == 'L') {
        // substr clips at the text's end, so a literal running past it fails.
        if (text.substr(pos, part.literal.size()) != part.literal)
            return false;
        ends[k] = pos + part.literal.size();
        return matchFrom(parts, k + 1, text, ends[k], ends);
    }
    std::size_t count = 0;
    // count is the longest run of fitting characters from pos, capped at max.
    while (count < part.max && pos + count < text.size() && fits(part.type, text[pos + count]))
        ++count;
    // Tries run lengths from count down to min, longest first; the take == 0 break stops the
    // unsigned counter from wrapping. With 1-3N2N on "1234", take 3 leaves "4" for 2N and fails,
    // so take 2 succeeds, giving ends {2, 4}.
    for (std::size_t take = count + 1; take-- > part.min;) {
        ends[k] = pos + take;
        if (matchFrom(parts, k + 1, text, ends[k], ends))
            return true;
        if (take == 0)
            break;
    }
    return false;
}

std::optional<std::vector<std::size_t>> matchOne(std::string_view text, std::string_view pattern,
                                                 std::vector<Component>& parts)
{
    parts = parse(pattern);
    std::vector<std::size_t> ends(parts.size(), 0);
    if (!matchFrom(parts, 0, text, 0, ends))
        return std::nullopt;
    return ends;
}

template <typename Found>
bool forEachAlternative(std::string_view text, std::string_view pattern, Found found)
{
    std::size_t start = 0;
    for (;;) {
        // Alternatives are separated by the value mark; each one is parsed afresh.
        const std::size_t at = pattern.find(char(0xFD), start);
        const std::string_view one = pattern.substr(start, at == std::string_view::npos ? pattern.npos : at - start);
        std::vector<Component> parts;
        if (auto ends = matchOne(text, one, parts)) {
            found(*ends);
            return true;
        }
        if (at == std::string_view::npos)
            return false;
        start = at + 1;
    }
}

} // namespace

bool matches(std::string_view text, std::string_view pattern)
{
    return forEachAlternative(text, pattern, [](const std::vector<std::size_t>&) {});
}

std::optional<std::string> matchField(std::string_view text, std::string_view pattern, int component)
{
    std::optional<std::string> result;
    const bool ok = forEachAlternative(text, pattern, [&](const std::vector<std::size_t>& ends) {
        // A match with an out-of-range component answers an empty string, not nothing.
        if (component < 1 || static_cast<std::size_t>(component) > ends.size()) {
            result = std::string();
            return;
        }
        const std::size_t k = static_cast<std::size_t>(component) - 1;
        // A component starts where the previous one ended; with 1-3N2N on "1234", component 2
        // spans 2..4 and gives "34".
        const std::size_t begin = k == 0 ? 0 : ends[k - 1];
        result = std::string(text.substr(begin, ends[k] - begin));
    });
    return ok ? result : std::nullopt;
}

} // namespace qmclient::pattern
