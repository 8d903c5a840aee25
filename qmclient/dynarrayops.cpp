/*
 * Edits strings that hold fields, values and subvalues separated by kFieldMark, kValueMark and
 * kSubValueMark. Each operation splits the text into parts at one level, edits the vector and
 * joins it back, going one level deeper for each nonzero position; positions count from 1. Every
 * call parses the whole string again and returns a new string, leaving the source untouched.
 */
#include "dynarrayops.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace qmclient::dynarray {

namespace {

using Parts = std::vector<std::string>;

// n marks give n+1 parts, so empty text gives one empty part and a trailing mark gives an empty
// last part.
Parts split(std::string_view text, char mark)
{
    Parts parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(mark, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string join(const Parts& parts, char mark)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out.push_back(mark);
        out += parts[i];
    }
    return out;
}

// The part at 1-based `position` (-1 or past the end: a new last part when
// `grow`), padding with empty parts as needed. Null when it does not exist
// and must not be made.
std::string* partAt(Parts& parts, int position, bool grow)
{
    if (position == -1) {
        if (!grow)
            return nullptr;
        // A lone empty part stands for an empty array, so appending to "" fills that part instead
        // of giving "" followed by a mark and the text.
        if (!(parts.size() == 1 && parts[0].empty()))
            parts.emplace_back();
        return &parts.back();
    }
    if (position < 1)
        position = 1;
    if (static_cast<std::size_t>(position) > parts.size()) {
        if (!grow)
            return nullptr;
        // Padding with empty parts: two parts and position 5 give five parts, and parts[4] is
        // returned.
        parts.resize(static_cast<std::size_t>(position));
    }
    return &parts[static_cast<std::size_t>(position) - 1];
}

// Applies `edit` to the parts of the level that the positions name, with
// `position` the position within that level.
template <typename Edit>
std::string atLevel(std::string_view src, int field, int value, int subValue, bool grow, Edit edit)
{
    Parts fields = split(src, kFieldMark);
    if (value == 0) {
        edit(fields, field);
        return join(fields, kFieldMark);
    }
    std::string* f = partAt(fields, field, grow);
    // A missing field with no growing leaves the source unchanged.
    if (!f)
        return std::string(src);
    Parts values = split(*f, kValueMark);
    if (subValue == 0) {
        edit(values, value);
    } else if (std::string* v = partAt(values, value, grow)) {
        Parts subs = split(*v, kSubValueMark);
        edit(subs, subValue);
        *v = join(subs, kSubValueMark);
    }
    *f = join(values, kValueMark);
    return join(fields, kFieldMark);
}

bool lessThan(std::string_view a, std::string_view b, bool rightAligned)
{
    if (rightAligned) {
        char* endA = nullptr;
        char* endB = nullptr;
        const std::string sa(a), sb(b);
        const double na = std::strtod(sa.c_str(), &endA);
        const double nb = std::strtod(sb.c_str(), &endB);
        // Numeric order applies only when both strings are nonempty and strtod uses every
        // character.
        if (!sa.empty() && !sb.empty() && *endA == '\0' && *endB == '\0')
            return na < nb;
        // Otherwise a shorter string counts as smaller, as if right-justified: "A9" comes before
        // "A10"; equal lengths fall back to byte order.
        if (a.size() != b.size())
            return a.size() < b.size();
    }
    return a < b;
}

} // namespace

std::string extract(std::string_view src, int field, int value, int subValue)
{
    // A field below 1 returns the whole string, and a level asked for past its last part returns
    // "".
    if (field < 1)
        return std::string(src);
    const Parts fields = split(src, kFieldMark);
    if (static_cast<std::size_t>(field) > fields.size())
        return {};
    const std::string& f = fields[static_cast<std::size_t>(field) - 1];
    if (value < 1)
        return f;
    const Parts values = split(f, kValueMark);
    if (static_cast<std::size_t>(value) > values.size())
        return {};
    const std::string& v = values[static_cast<std::size_t>(value) - 1];
    if (subValue < 1)
        return v;
    const Parts subs = split(v, kSubValueMark);
    if (static_cast<std::size_t>(subValue) > subs.size())
        return {};
    return subs[static_cast<std::size_t>(subValue) - 1];
}

std::string replace(std::string_view src, int field, int value, int subValue, std::string_view text)
{
    // Field 0 replaces the whole string; field -1 appends a new field through partAt.
    if (field == 0)
        return std::string(text);
    return atLevel(src, field, value, subValue, true, [&](Parts& parts, int position) {
        *partAt(parts, position, true) = std::string(text);
    });
}

std::string insert(std::string_view src, int field, int value, int subValue, std::string_view text)
{
    if (field == 0)
        return std::string(src);
    return atLevel(src, field, value, subValue, true, [&](Parts& parts, int position) {
        // Position -1 or one past the end is stored through partAt, padding as needed; inside the
        // range the text goes before that part, so inserting X at 2 into a,b,c gives a,X,b,c.
        if (position == -1 || static_cast<std::size_t>(std::max(position, 1)) > parts.size()) {
            *partAt(parts, position, true) = std::string(text);
            return;
        }
        parts.insert(parts.begin() + (std::max(position, 1) - 1), std::string(text));
    });
}

std::string remove(std::string_view src, int field, int value, int subValue)
{
    if (field < 1)
        return std::string(src);
    return atLevel(src, field, value, subValue, false, [&](Parts& parts, int position) {
        // A position outside the existing parts removes nothing.
        if (position >= 1 && static_cast<std::size_t>(position) <= parts.size())
            parts.erase(parts.begin() + (position - 1));
        if (parts.empty())
            parts.emplace_back();
    });
}

int dcount(std::string_view src, std::string_view delimiter)
{
    if (src.empty())
        return 0;
    if (delimiter.empty())
        return 1;
    // Only the first character of the delimiter is counted: "a,b,c" with "," gives 3.
    return static_cast<int>(std::count(src.begin(), src.end(), delimiter.front())) + 1;
}

std::string field(std::string_view src, std::string_view delimiter, int first, int occurrences)
{
    // As in dcount, only the first character of a longer delimiter is used.
    if (delimiter.empty())
        return first <= 1 ? std::string(src) : std::string();
    const Parts parts = split(src, delimiter.front());
    first = std::max(first, 1);
    occurrences = std::max(occurrences, 1);
    if (static_cast<std::size_t>(first) > parts.size())
        return {};
    // The count is clipped to the parts left: "a.b.c.d" from 2 for 2 gives "b.c", from 3 for 9
    // gives "c.d".
    const auto end = std::min(parts.size(), static_cast<std::size_t>(first) - 1 + static_cast<std::size_t>(occurrences));
    const Parts chosen(parts.begin() + (first - 1), parts.begin() + static_cast<std::ptrdiff_t>(end));
    return join(chosen, delimiter.front());
}

std::string change(std::string_view src, std::string_view from, std::string_view to, int occurrences, int start)
{
    if (from.empty())
        return std::string(src);
    start = std::max(start, 1);
    std::string out;
    int seen = 0;
    int changed = 0;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t at = src.find(from, pos);
        if (at == std::string_view::npos)
            break;
        ++seen;
        out.append(src.substr(pos, at - pos));
        // Matches are counted from 1 and never overlap; occurrences below 1 means all from start
        // on. Changing "X" to "Y" once from the second match in "aXbXcX" gives "aXbYcX".
        const bool take = seen >= start && (occurrences < 1 || changed < occurrences);
        out.append(take ? to : from);
        changed += take ? 1 : 0;
        pos = at + from.size();
    }
    out.append(src.substr(pos));
    return out;
}

bool locate(std::string_view item, std::string_view src, int field, int value, int subValue,
            int& position, std::string_view order)
{
    Parts parts;
    // The level searched is chosen by field and value only; subValue never narrows it.
    if (field < 1)
        parts = split(src, kFieldMark);
    else if (value < 1)
        parts = split(extract(src, field, 0, 0), kValueMark);
    else
        parts = split(extract(src, field, value, 0), kSubValueMark);
    (void)subValue;
    // An empty level has no parts, so an item in it is never found and position becomes 1.
    if (parts.size() == 1 && parts[0].empty())
        parts.clear();
    // The order starts with 'A' or 'D' for ascending or descending; a second character 'R' asks
    // lessThan for right-aligned comparison.
    const bool ordered = order.size() >= 1 && (order[0] == 'A' || order[0] == 'D');
    const bool descending = ordered && order[0] == 'D';
    const bool right = order.size() >= 2 && order[1] == 'R';
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == item) {
            position = static_cast<int>(i) + 1;
            return true;
        }
        if (ordered) {
            const bool past = descending ? lessThan(parts[i], item, right) : lessThan(item, parts[i], right);
            if (past) {
                // The search stops at the first part that sorts after the item, giving where it
                // would be inserted: ascending parts b,d and item c give position 2.
                position = static_cast<int>(i) + 1;
                return false;
            }
        }
    }
    position = static_cast<int>(parts.size()) + 1;
    return false;
}

} // namespace qmclient::dynarray
