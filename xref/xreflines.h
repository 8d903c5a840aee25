#pragma once

#include <QChar>
#include <QStringView>

#include <algorithm>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The lines of an item's record as the cross-reference reads them, and which
// of them its scanner must hand to the lexer. Most lines of a program say
// nothing about other items; telling them apart costs one pass over the
// characters, far less than lexing them.

// What the scanner needs of one line.
enum class TXrefLineNeed : quint8 {
    Nothing, // none of the words the index reads, and no label
    Label, // it may start with a label, and holds none of the words
    Everything, // it holds one of the words: CALL, INCLUDE, INSERT, OPEN, or EQU with a quoted value
};

namespace xreflines {

constexpr char16_t FieldMark = 0x00FE;

inline bool isBreak(char16_t c) { return c == u'\n' || c == FieldMark; }

inline bool isLabelChar(char16_t c)
{
    return QChar(c).isLetterOrNumber() || c == u'.' || c == u'_' || c == u'$' || c == u'%';
}

inline bool isWordChar(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

inline bool isQuote(char16_t c) { return c == u'"' || c == u'\'' || c == u'\\'; }

// Whether `upper` (capitals) starts at `at`, in either case.
inline bool startsWith(const char16_t* at, const char16_t* end, const char* upper)
{
    for (; *upper; ++at, ++upper)
        if (at == end || (*at & ~0x20) != *upper)
            return false;
    return true;
}

// Whether the line from `at` can start with a label: a leading number, or a
// first word right before a colon.
inline bool mayStartWithLabel(const char16_t* at, const char16_t* end)
{
    while (at < end && (*at == u' ' || *at == u'\t'))
        ++at;
    if (at < end && QChar(*at).isDigit())
        return true;
    const char16_t* word = at;
    while (word < end && !isBreak(*word) && isLabelChar(*word))
        ++word;
    return word > at && word < end && *word == u':';
}

// What the words found on a line so far ask for.
struct LineWords {
    bool word = false; // CALL, INCLUDE, INSERT or OPEN
    bool equate = false; // EQU
};

// Looks at the character at `at` (no line break), in a text that starts at
// `begin`: a word the index reads may start there.
inline void look(const char16_t* at, const char16_t* begin, const char16_t* end, LineWords& words)
{
    if (at > begin && isWordChar(at[-1]))
        return;
    switch (*at | 0x20) { // lower case for ASCII letters
    case u'c':
        words.word = startsWith(at, end, "CALL");
        break;
    case u'i':
        words.word = startsWith(at, end, "INCLUDE") || startsWith(at, end, "INSERT");
        break;
    case u'o':
        words.word = startsWith(at, end, "OPEN");
        break;
    case u'e':
        words.equate = words.equate || startsWith(at, end, "EQU");
        break;
    default:
        break;
    }
}

// What the scanner needs of the line from `at` to `stop`, with the words
// found on it. An EQU gives the index a name only for a quoted value.
inline TXrefLineNeed needOf(const char16_t* at, const char16_t* stop, const LineWords& words)
{
    if (words.word)
        return TXrefLineNeed::Everything;
    if (words.equate && std::any_of(at, stop, isQuote))
        return TXrefLineNeed::Everything;
    return mayStartWithLabel(at, stop) ? TXrefLineNeed::Label : TXrefLineNeed::Nothing;
}

#ifdef __SSE2__
// Bit 2i set where the block's character i (of 8, from `at`; `at[8]` is
// read too) is a line break or a field mark, or starts "CA", "IN", "OP" or
// "EQ" in either case: the only places a line can end or a word the index
// reads can start. Most blocks of a program have none.
inline unsigned placesInBlock(const char16_t* at)
{
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    const __m128i fold = _mm_set1_epi16(0x20);
    const __m128i lowHere = _mm_or_si128(here, fold);
    const __m128i lowNext = _mm_or_si128(next, fold);
    const auto is = [](__m128i chars, char16_t c) { return _mm_cmpeq_epi16(chars, _mm_set1_epi16(short(c))); };
    const auto pair = [&](char16_t first, char16_t second) {
        return _mm_and_si128(is(lowHere, first), is(lowNext, second));
    };
    __m128i places = _mm_or_si128(is(here, u'\n'), is(here, FieldMark));
    places = _mm_or_si128(places, _mm_or_si128(pair(u'c', u'a'), pair(u'i', u'n')));
    places = _mm_or_si128(places, _mm_or_si128(pair(u'o', u'p'), pair(u'e', u'q')));
    return unsigned(_mm_movemask_epi8(places)) & 0x5555u;
}
#endif

} // namespace xreflines

// Calls `each(line, number, need)` with each line of a record, cut at line
// breaks or field marks (a CR before a line break goes with it), numbered
// from 1, and what the scanner needs of it. It may ask for too much, never
// too little: the words are looked for at every start of a word, wherever it
// stands (in a string, in a comment).
template <typename Each> void forEachXrefLine(QStringView text, Each&& each)
{
    using namespace xreflines;
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    const char16_t* start = begin;
    LineWords words;
    int number = 0;
    const auto endLine = [&](const char16_t* stop) {
        const char16_t* last = stop;
        if (last > start && last[-1] == u'\r' && stop < end && *stop == u'\n')
            --last;
        each(text.sliced(start - begin, last - start), ++number, needOf(start, stop, words));
        start = stop + 1;
        words = {};
    };
    const auto place = [&](const char16_t* at) {
        if (isBreak(*at))
            endLine(at);
        else if (!words.word)
            look(at, begin, end, words);
    };
    const char16_t* at = begin;
#ifdef __SSE2__
    for (; end - at > 8; at += 8)
        for (unsigned places = placesInBlock(at); places; places &= places - 1)
            place(at + std::countr_zero(places) / 2);
#endif
    for (; at < end; ++at)
        place(at);
    endLine(end);
}
