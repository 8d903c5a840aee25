#pragma once

#include "linefacts.h"
#include "sourcetokens.h"

#include <QList>
#include <QString>
#include <QStringList>

class TCustomLanguage;

// The lines of a text, their tokens and their facts, kept from one reading
// to the next. Lines are cut into tokens each on its own, so after an edit
// only the lines between the unchanged start and the unchanged end of the
// text are cut (and their facts read) again; the others keep their tokens
// (and their strings, which the tokens share) and facts.
class TTokenCache {
public:
    explicit TTokenCache(const TCustomLanguage& language);

    bool usable() const { return fCutter.usable(); }

    // Brings the cache to `text` (lines end in LF or CR LF). Returns how
    // many lines were cut again. The text is kept (Qt shares it) so that the
    // next text is split into lines only where it differs from this one.
    int update(const QString& text);
    // The same from lines already split.
    int update(const QStringList& lines);

    const QStringList& lines() const { return fLines; }
    const QList<TLineTokens>& tokens() const { return fTokens; }
    const TItemFacts& facts() const { return fFacts; }

private:
    TSourceTokens fCutter;
    QStringList fLines;
    QList<TLineTokens> fTokens;
    TItemFacts fFacts;
    QString fText; // the text of the lines, when they came as one
    bool fTextKept = false;

    void keepText(const QString& text);
    // Brings the `count` lines at `first` to `lines`, cutting only those
    // that differ.
    int reconcile(qsizetype first, qsizetype count, const QStringList& lines);
    // Replaces `count` lines at `first` by `fresh`, cut into tokens.
    int replace(qsizetype first, qsizetype count, const QStringList& fresh);
    // Puts `line` at `at`, cut into tokens, with its facts.
    void cut(qsizetype at, const QString& line);
};
