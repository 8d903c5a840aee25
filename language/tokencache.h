#pragma once

#include "sourcetokens.h"

#include <QList>
#include <QString>
#include <QStringList>

class TCustomLanguage;

// The lines of a text and their tokens, kept from one reading to the next.
// Lines are cut into tokens each on its own, so after an edit only the lines
// between the unchanged start and the unchanged end of the text are cut
// again; the others keep their tokens (and their strings, which the tokens
// share).
class TTokenCache {
public:
    explicit TTokenCache(const TCustomLanguage& language);

    bool usable() const { return fCutter.usable(); }

    // Brings the cache to `text` (lines end in LF or CR LF). Returns how
    // many lines were cut again.
    int update(const QString& text);
    // The same from lines already split.
    int update(const QStringList& lines);

    const QStringList& lines() const { return fLines; }
    const QList<TLineTokens>& tokens() const { return fTokens; }

private:
    TSourceTokens fCutter;
    QStringList fLines;
    QList<TLineTokens> fTokens;

    // Replaces `count` lines at `first` by `fresh`, cut into tokens.
    int replace(qsizetype first, qsizetype count, const QStringList& fresh);
};
