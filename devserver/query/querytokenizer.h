#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace devserver {

struct QueryToken {
    enum class Kind { Word, Text, Open, Close };
    Kind kind = Kind::Word;
    QString text; // a quoted text without its quotes
};

// Splits a query command line into words, quoted texts ("...", '...' or
// \...\) and parentheses. Runs of = < > # standing against a word are
// separated from it ("@ID>5" is three tokens). Nothing, with `error` set,
// for an unterminated quoted text.
std::optional<QList<QueryToken>> tokenizeQuery(const QString& line, QString* error);

} // namespace devserver
