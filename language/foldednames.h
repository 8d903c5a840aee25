#pragma once

#include <QStringView>

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// Sets and maps of names as the checker compares them: without regard to
// the case of ASCII letters (or, where said, with it), keyed by views of
// texts that must outlive the table, so that no name is copied or
// upper-cased to be looked up and no hash of the general kind is computed
// per token.
namespace foldednames {

inline char16_t fold(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

struct Hash {
    std::size_t operator()(QStringView text) const noexcept
    {
        std::size_t hash = 1469598103934665603ULL; // FNV-1a
        for (const QChar c : text) {
            hash ^= fold(c.unicode());
            hash *= 1099511628211ULL;
        }
        return hash;
    }
};

struct Equal {
    bool operator()(QStringView a, QStringView b) const noexcept
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (fold(a[i].unicode()) != fold(b[i].unicode()))
                return false;
        return true;
    }
};

using Set = std::unordered_set<QStringView, Hash, Equal>;

// The same with case counting.
struct ExactHash {
    std::size_t operator()(QStringView text) const noexcept
    {
        std::size_t hash = 1469598103934665603ULL;
        for (const QChar c : text) {
            hash ^= c.unicode();
            hash *= 1099511628211ULL;
        }
        return hash;
    }
};
using ExactSet = std::unordered_set<QStringView, ExactHash>;
template <typename Value> using Map = std::unordered_map<QStringView, Value, Hash, Equal>;

// The text upper-cased into `out` (ASCII letters only), when it is a plain
// word short enough; false otherwise. For looking words up in tables of
// upper-case literals without making a string.
inline bool upperWord(QStringView text, std::string_view& word, char (&out)[32])
{
    if (text.size() >= qsizetype(sizeof out))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = fold(text[i].unicode());
        if (c >= 128)
            return false;
        out[i] = char(c);
    }
    word = std::string_view(out, std::size_t(text.size()));
    return true;
}

} // namespace foldednames
