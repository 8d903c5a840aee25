#pragma once

#include <QString>
#include <QStringList>

class TCustomSession;

// The words the console completes: the verbs, paragraphs and sentences of
// the account's command dictionary and its file names.
class TConsoleCompletion {
public:
    void setWords(const QStringList& verbs, const QStringList& files);
    // Reads the words from the account (VOC, or MD on D3 and jBASE). False
    // with the reason in `error` when the verbs could not be listed; the
    // words kept so far stay then.
    bool load(TCustomSession& session, QString& error);
    // The query that lists the account's commands on the family `dbType`.
    static QString CommandQuery(int dbType);

    // The words that the word before `cursor` in `line` may become: verbs
    // for the first word, file names (then verbs) after it; without regard
    // to case, sorted.
    QStringList candidates(const QString& line, int cursor) const;
    // Completes that word: to the one candidate and a blank, or as far as
    // all candidates agree. False when nothing was added; `choices` then
    // holds the candidates to show (empty for none).
    bool complete(QString& line, int& cursor, QStringList& choices) const;

private:
    QStringList fVerbs;
    QStringList fFiles;
};
