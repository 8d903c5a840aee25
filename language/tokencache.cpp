#include "tokencache.h"

#include "sourceanalysis.h"

#include <algorithm>

TTokenCache::TTokenCache(const TCustomLanguage& language)
    : fCutter(language)
{
}

int TTokenCache::update(const QString& text) { return update(splitLines(text)); }

int TTokenCache::update(const QStringList& lines)
{
    const qsizetype common = std::min(fLines.size(), lines.size());
    qsizetype head = 0;
    while (head < common && fLines[head] == lines[head])
        ++head;
    qsizetype tail = 0;
    while (tail < common - head && fLines[fLines.size() - 1 - tail] == lines[lines.size() - 1 - tail])
        ++tail;
    return replace(head, fLines.size() - head - tail, lines.mid(head, lines.size() - head - tail));
}

int TTokenCache::replace(qsizetype first, qsizetype count, const QStringList& fresh)
{
    // Lines changed in place keep the lists' places; a change of the line
    // count moves the rest once.
    const qsizetype kept = std::min(count, fresh.size());
    for (qsizetype i = 0; i < kept; ++i) {
        fLines[first + i] = fresh[i];
        fTokens[first + i] = fCutter.line(fresh[i]);
    }
    if (count > kept) {
        fLines.remove(first + kept, count - kept);
        fTokens.remove(first + kept, count - kept);
    } else if (fresh.size() > kept) {
        const qsizetype added = fresh.size() - kept;
        fLines.insert(first + kept, added, QString());
        fTokens.insert(first + kept, added, TLineTokens());
        for (qsizetype i = kept; i < fresh.size(); ++i) {
            fLines[first + i] = fresh[i];
            fTokens[first + i] = fCutter.line(fresh[i]);
        }
    }
    return int(fresh.size());
}
