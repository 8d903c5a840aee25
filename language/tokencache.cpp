#include "tokencache.h"

#include "sourceanalysis.h"

#include <algorithm>
#include <cstring>

namespace {

// How many characters two texts share at their start. Compared a block at
// a time with memcmp, then character by character in the block that
// differs.
qsizetype sharedHead(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    constexpr qsizetype Block = 1024;
    qsizetype at = 0;
    while (at + Block <= common && std::memcmp(a.data() + at, b.data() + at, Block * sizeof(QChar)) == 0)
        at += Block;
    while (at < common && a[at] == b[at])
        ++at;
    return at;
}

// The same at their end, at most `limit` characters.
qsizetype sharedTail(QStringView a, QStringView b, qsizetype limit)
{
    qsizetype at = 0;
    while (at < limit && a[a.size() - 1 - at] == b[b.size() - 1 - at])
        ++at;
    return at;
}

qsizetype lineBreaks(QStringView text) { return std::count(text.begin(), text.end(), u'\n'); }

} // namespace

TTokenCache::TTokenCache(const TCustomLanguage& language)
    : fCutter(language)
{
}

int TTokenCache::update(const QString& text)
{
    if (!fTextKept) {
        const int cut = update(splitLines(text));
        keepText(text);
        return cut;
    }
    // Whole lines inside the characters both texts share at their start and
    // at their end are the same lines; only the lines between are split.
    const qsizetype head = sharedHead(fText, text);
    const qsizetype limit = std::min(fText.size(), text.size()) - head;
    const qsizetype tail = sharedTail(fText, text, limit);
    const qsizetype headLines = lineBreaks(QStringView(text).first(head));
    const qsizetype tailLines = lineBreaks(QStringView(text).last(tail));
    const qsizetype from = headLines == 0 ? 0 : text.lastIndexOf(u'\n', head - 1) + 1;
    qsizetype to = text.size();
    for (qsizetype breaks = 0; breaks < tailLines; ++breaks)
        to = text.lastIndexOf(u'\n', to - 1);
    const QStringList middle = splitLines(text.sliced(from, to - from));
    const int cut = reconcile(headLines, fLines.size() - headLines - tailLines, middle);
    keepText(text);
    return cut;
}

int TTokenCache::update(const QStringList& lines)
{
    fTextKept = false;
    fText.clear();
    return reconcile(0, fLines.size(), lines);
}

void TTokenCache::keepText(const QString& text)
{
    fText = text;
    fTextKept = true;
}

int TTokenCache::reconcile(qsizetype first, qsizetype count, const QStringList& lines)
{
    const qsizetype common = std::min(count, lines.size());
    qsizetype head = 0;
    while (head < common && fLines[first + head] == lines[head])
        ++head;
    qsizetype tail = 0;
    while (tail < common - head && fLines[first + count - 1 - tail] == lines[lines.size() - 1 - tail])
        ++tail;
    return replace(first + head, count - head - tail, lines.mid(head, lines.size() - head - tail));
}

int TTokenCache::replace(qsizetype first, qsizetype count, const QStringList& fresh)
{
    // Lines changed in place keep the lists' places; a change of the line
    // count moves the rest once.
    const qsizetype kept = std::min(count, fresh.size());
    if (count > kept) {
        fLines.remove(first + kept, count - kept);
        fTokens.remove(first + kept, count - kept);
        const auto from = fFacts.lines.begin() + (first + kept);
        fFacts.lines.erase(from, from + (count - kept));
    } else if (fresh.size() > kept) {
        const qsizetype added = fresh.size() - kept;
        fLines.insert(first + kept, added, QString());
        fTokens.insert(first + kept, added, TLineTokens());
        fFacts.lines.insert(fFacts.lines.begin() + (first + kept), size_t(added), TLineFacts());
    }
    for (qsizetype i = 0; i < fresh.size(); ++i)
        cut(first + i, fresh[i]);
    return int(fresh.size());
}

void TTokenCache::cut(qsizetype at, const QString& line)
{
    fLines[at] = line;
    fTokens[at] = fCutter.line(line);
    fFacts.lines[size_t(at)] = readLineFacts(line, fTokens[at], fFacts.names);
}
