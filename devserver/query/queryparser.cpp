/*
 * Turns a query command line into a QueryCommand. tokenizeQuery splits the line, and the first
 * token must be a verb word. The Parser class then walks the tokens left to right with one cursor,
 * filling the command and collecting one condition per WITH clause. The file's dictionary is built
 * as soon as the file name is read, and it decides whether a later word is a field, a column or a
 * record id, so the head must be parsed before any clause. Every failure is thrown as a QueryError
 * and caught in parseQuery, which answers nothing and fills the out parameters.
 */
#include "queryparser.h"

#include "patternmatch.h"
#include "querydictionary.h"
#include "querytokenizer.h"
#include "recordsource.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <stdexcept>

namespace devserver {

namespace {

    // The what() text is fixed; the user's message and the status value travel in the members.
    struct QueryError : std::runtime_error {
        explicit QueryError(const QString& text, int status = kQueryErrorStatus)
            : std::runtime_error("query")
            , message(text)
            , status(status)
        {
        }
        QString message;
        int status;
    };

    // Keys are upper case, so callers upper-case the word before looking it up.
    const QHash<QString, QueryCommand::Verb>& verbs()
    {
        static const QHash<QString, QueryCommand::Verb> table
            = { { QStringLiteral("SELECT"), QueryCommand::Verb::Select },
                  { QStringLiteral("SSELECT"), QueryCommand::Verb::SSelect },
                  { QStringLiteral("LIST"), QueryCommand::Verb::List },
                  { QStringLiteral("SORT"), QueryCommand::Verb::Sort },
                  { QStringLiteral("COUNT"), QueryCommand::Verb::Count } };
        return table;
    }

    // Symbol and word spellings map to the same operator. For example, "#", "<>", "><" and "NE"
    // are all NotEqual. The keys are upper case.
    const QHash<QString, CompareOp>& operators()
    {
        static const QHash<QString, CompareOp> table = { { QStringLiteral("="), CompareOp::Equal },
            { QStringLiteral("EQ"), CompareOp::Equal }, { QStringLiteral("#"), CompareOp::NotEqual },
            { QStringLiteral("<>"), CompareOp::NotEqual }, { QStringLiteral("><"), CompareOp::NotEqual },
            { QStringLiteral("NE"), CompareOp::NotEqual }, { QStringLiteral("<"), CompareOp::Less },
            { QStringLiteral("LT"), CompareOp::Less }, { QStringLiteral(">"), CompareOp::Greater },
            { QStringLiteral("GT"), CompareOp::Greater }, { QStringLiteral("<="), CompareOp::LessEqual },
            { QStringLiteral("=<"), CompareOp::LessEqual }, { QStringLiteral("LE"), CompareOp::LessEqual },
            { QStringLiteral(">="), CompareOp::GreaterEqual },
            { QStringLiteral("=>"), CompareOp::GreaterEqual },
            { QStringLiteral("GE"), CompareOp::GreaterEqual }, { QStringLiteral("LIKE"), CompareOp::Like },
            { QStringLiteral("MATCHES"), CompareOp::Matches },
            { QStringLiteral("MATCHING"), CompareOp::Matches },
            { QStringLiteral("UNLIKE"), CompareOp::Unlike },
            { QStringLiteral("NOT.MATCHING"), CompareOp::NotMatches },
            { QStringLiteral("BETWEEN"), CompareOp::Between } };
        return table;
    }

    // Words that end a list of values or a condition.
    bool isKeyword(const QString& word)
    {
        static const QSet<QString> words = { QStringLiteral("WITH"), QStringLiteral("WHEN"),
            QStringLiteral("WITHOUT"), QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"),
            QStringLiteral("NO"), QStringLiteral("EVERY"), QStringLiteral("EACH"), QStringLiteral("BY"),
            QStringLiteral("BY.DSND"), QStringLiteral("SAMPLE"), QStringLiteral("SAMPLED"),
            QStringLiteral("TO"), QStringLiteral("EVAL") };
        return words.contains(word.toUpper());
    }

    // A word of operator characters and "!" only ("=", "!", "=>=").
    bool isSymbolWord(const QString& word)
    {
        // Used to reject a stray comparison outside WITH, and to recognise an operator-like word
        // following an unknown one.
        static const QRegularExpression symbols(QStringLiteral("^[=<>#!]+$"));
        return symbols.match(word).hasMatch();
    }

    // Report options that change nothing in a captured listing.
    bool isIgnoredOption(const QString& word)
    {
        static const QSet<QString> words
            = { QStringLiteral("DET.SUPP"), QStringLiteral("HDR.SUPP"), QStringLiteral("COL.HDR.SUPP"),
                  QStringLiteral("NO.PAGE"), QStringLiteral("NOPAGE"), QStringLiteral("LPTR") };
        return words.contains(word.toUpper());
    }

    // Single use: parse() consumes the tokens through m_pos, so a second call would start at the
    // end.
    class Parser {
    public:
        Parser(QList<QueryToken> tokens, const IRecordSource& source)
            : m_tokens(std::move(tokens))
            , m_source(source)
        {
        }

        QueryCommand parse()
        {
            // parseQuery has already checked that the first token is a verb, so parseHead always
            // finds it in the table.
            parseHead();
            while (!atEnd())
                parseClause();
            // Every WITH clause must hold.
            if (m_clauses.size() == 1) {
                m_command.condition = m_clauses.first();
            } else if (m_clauses.size() > 1) {
                auto all = std::make_shared<QueryCondition>();
                all->kind = QueryCondition::Kind::Chain;
                all->terms = m_clauses;
                all->joins = QList<QueryCondition::Join>(m_clauses.size() - 1, QueryCondition::Join::And);
                m_command.condition = all;
            }
            return m_command;
        }

    private:
        bool atEnd() const { return m_pos >= m_tokens.size(); }
        // Callers check atEnd() first, or go through peekWord or peekKind, which do.
        const QueryToken& peek() const { return m_tokens[m_pos]; }
        bool peekWord(const char* word) const
        {
            return !atEnd() && peek().kind == QueryToken::Kind::Word
                && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
        }
        bool peekKind(QueryToken::Kind kind) const { return !atEnd() && peek().kind == kind; }
        QString upperWord() const
        {
            // Empty for a non-word token, so comparisons with keywords fail for quoted text and
            // parentheses.
            return peekKind(QueryToken::Kind::Word) ? peek().text.toUpper() : QString();
        }

        void parseHead()
        {
            const QString verb = upperWord();
            m_command.verb = verbs().value(verb);
            m_command.verbText = verb;
            ++m_pos;
            if (peekWord("DICT")) {
                m_command.dictionary = true;
                ++m_pos;
            }
            // For example, "LIST WITH ..." fails here because WITH is a keyword.
            if (!peekKind(QueryToken::Kind::Word) || isKeyword(peek().text))
                throw QueryError(QStringLiteral("File name expected after %1").arg(verb));
            m_command.file = m_tokens[m_pos++].text;
            // The file is checked before any clause, so a missing file is reported ahead of any
            // field error.
            if (!m_source.hasFile(m_command.sourceFile()))
                throw QueryError(QStringLiteral("Cannot open file %1").arg(m_command.sourceFile()));
            // A dictionary is listed with no dictionary of its own: ids and Fn only.
            m_dictionary = std::make_unique<QueryDictionary>(
                m_source, m_command.dictionary ? QStringLiteral("DICT.DICT") : m_command.file);
        }

        void parseClause()
        {
            // The token is copied because several branches advance m_pos before using it.
            const QueryToken token = m_tokens[m_pos];
            const QString word = upperWord();
            // The order of the branches matters. Clause keywords come first, then quoted text,
            // then other non-words and keywords, stray operators, ignored options, flags,
            // TOTAL/BREAK.ON, field names, and record ids last.
            if (word == u"WITH" || word == u"WHEN") {
                ++m_pos;
                m_clauses.append(parseChain());
            } else if (word == u"WITHOUT") {
                // WITHOUT is WITH NO: the condition after it must not hold.
                ++m_pos;
                // Only one term follows WITHOUT. In "WITHOUT A AND B", the AND comes back to
                // parseClause as a keyword and is refused.
                m_clauses.append(negated(parseTerm(), true));
            } else if (word == u"BY" || word == u"BY.DSND") {
                ++m_pos;
                if (!peekKind(QueryToken::Kind::Word) || isKeyword(peek().text))
                    throw QueryError(QStringLiteral("Field name expected after %1").arg(word));
                // The flag is true for BY.DSND, which makes this key descending.
                m_command.sortKeys.append({ parseOperand(), word == u"BY.DSND" });
            } else if (word == u"SAMPLE" || word == u"SAMPLED") {
                ++m_pos;
                m_command.sample = parseCount(word);
            } else if (word == u"TO") {
                ++m_pos;
                // parseCount never returns a negative value, so only the upper end of 0 to 10
                // needs a check.
                m_command.targetList = parseCount(word);
                if (m_command.targetList > 10)
                    throw QueryError(
                        QStringLiteral("List number %1 is out of range (0 to 10)").arg(m_command.targetList));
            } else if (token.kind == QueryToken::Kind::Text) {
                // A quoted token is always an id, even after a condition; only a bare word is
                // refused there.
                m_command.explicitIds.append(token.text);
                ++m_pos;
            } else if (token.kind != QueryToken::Kind::Word || isKeyword(word)) {
                throw QueryError(QStringLiteral("Unexpected %1 in query").arg(token.text));
            } else if (operators().contains(word) || isSymbolWord(word)) {
                // A comparison with nothing to compare can never be an id.
                throw QueryError(QStringLiteral("Unexpected %1 in query: a comparison needs WITH and a field "
                                                "before it")
                                     .arg(token.text));
            } else if (isIgnoredOption(word)) {
                ++m_pos;
            } else if (word == u"ID.SUP" || word == u"ID.SUPP") {
                m_command.idSuppressed = true;
                ++m_pos;
            } else if (word == u"COUNT.SUP" || word == u"COUNT.SUPP") {
                m_command.countSuppressed = true;
                ++m_pos;
            } else if ((word == u"TOTAL" || word == u"BREAK.ON") && takesField(token.text)) {
                ++m_pos;
                if (!peekWord("EVAL") && (!peekKind(QueryToken::Kind::Word) || isKeyword(peek().text)))
                    throw QueryError(QStringLiteral("Field name expected after %1").arg(word));
                const auto role = word == u"TOTAL" ? ReportColumn::Role::Total : ReportColumn::Role::BreakOn;
                m_command.columns.append({ parseOperand(), role });
            } else if (isFieldName(token.text) || isBrokenField(token.text)) {
                m_command.columns.append({ parseOperand() }); // a broken one reports its fault
            } else if (!m_clauses.isEmpty()) {
                // Record ids come before the conditions: a word after one is a typing error.
                throw QueryError(
                    QStringLiteral("Unknown word %1 in query: a record id cannot follow a condition")
                        .arg(token.text));
            } else {
                // Anything else is a record id, as the server's query processor takes it.
                m_command.explicitIds.append(token.text);
                ++m_pos;
            }
        }

        // One to nine digits and no sign, so toInt cannot overflow: the largest value, 999999999,
        // fits in an int.
        int parseCount(const QString& keyword)
        {
            static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
            if (!peekKind(QueryToken::Kind::Word) || !digits.match(peek().text).hasMatch())
                throw QueryError(QStringLiteral("%1 needs a whole number").arg(keyword));
            return m_tokens[m_pos++].text.toInt();
        }

        // Terms joined by AND / OR, applied left to right without precedence.
        ConditionPtr parseChain()
        {
            ConditionPtr first = parseTerm();
            if (!peekWord("AND") && !peekWord("OR"))
                return first;
            auto chain = std::make_shared<QueryCondition>();
            chain->kind = QueryCondition::Kind::Chain;
            chain->terms.append(first);
            while (peekWord("AND") || peekWord("OR")) {
                const QString joiner = upperWord();
                // Each join sits at index i-1, between term i-1 and term i, so joins always has
                // one entry fewer than terms.
                chain->joins.append(peekWord("AND") ? QueryCondition::Join::And : QueryCondition::Join::Or);
                ++m_pos;
                // A WITH or WHEN after the joiner is optional, so "WITH A AND WITH B" reads like
                // "WITH A AND B".
                if (peekWord("WITH") || peekWord("WHEN"))
                    ++m_pos;
                if (atEnd())
                    throw QueryError(QStringLiteral("Condition expected after %1").arg(joiner));
                chain->terms.append(parseTerm());
            }
            return chain;
        }

        ConditionPtr parseTerm()
        {
            // Parentheses and NOT nest by recursion: keep the stack bounded.
            if (++m_depth > kMaxDepth)
                throw QueryError(QStringLiteral("Query nested too deeply"));
            ConditionPtr term = parseTermBody();
            --m_depth;
            return term;
        }

        ConditionPtr parseTermBody()
        {
            if (atEnd())
                throw QueryError(QStringLiteral("Condition expected after WITH"));
            // The inner chain must be followed by a Close token. "(A AND B" fails once B has been
            // parsed.
            if (peekKind(QueryToken::Kind::Open)) {
                ++m_pos;
                ConditionPtr inner = parseChain();
                if (!peekKind(QueryToken::Kind::Close))
                    throw QueryError(QStringLiteral("Missing closing parenthesis in query"));
                ++m_pos;
                return inner;
            }
            // NO on a bare field becomes an emptiness test in negated(). NOT always wraps the term
            // in a Not node.
            if (peekWord("NOT") || peekWord("NO")) {
                const bool no = peekWord("NO");
                ++m_pos;
                return negated(parseTerm(), no);
            }
            auto compare = std::make_shared<QueryCondition>();
            // EVERY or EACH asks that all values of the field pass, rather than any one of them.
            if (peekWord("EVERY") || peekWord("EACH")) {
                compare->every = true;
                ++m_pos;
            }
            compare->operand = parseOperand();
            parseComparison(*compare);
            return compare;
        }

        // NOT condition; NO field (and WITHOUT field) asks for an empty field.
        static ConditionPtr negated(const ConditionPtr& inner, bool no)
        {
            auto result = std::make_shared<QueryCondition>();
            // For example, "NO F3" parses as a Present test on F3 and is copied here as Absent.
            // "NO F3 = 'X'" is not a bare test, so it becomes a Not node.
            if (no && inner->kind == QueryCondition::Kind::Compare && inner->op == CompareOp::Present) {
                *result = *inner;
                result->op = CompareOp::Absent;
                return result;
            }
            result->kind = QueryCondition::Kind::Not;
            result->terms.append(inner);
            return result;
        }

        void parseComparison(QueryCondition& compare)
        {
            const QString opWord = upperWord();
            // With no operator the test is "field not empty". "WITH F1 IS 'X'" is refused, though,
            // because IS sits between the field and a quoted value.
            if (!operators().contains(opWord)) {
                // A word standing between the field and a value can only be
                // meant as an operator.
                if (peekKind(QueryToken::Kind::Word) && !isKeyword(opWord) && nextIsValue())
                    throw QueryError(QStringLiteral("Unknown operator %1 in query after %2")
                                         .arg(peek().text, compare.operand.name));
                compare.op = CompareOp::Present; // WITH field: the field is not empty
                return;
            }
            compare.op = operators().value(opWord);
            ++m_pos;
            // NO.CASE goes after the operator, as in "F1 = NO.CASE 'abc'".
            if (peekWord("NO.CASE")) {
                compare.noCase = true;
                ++m_pos;
            }
            // The first value may be a bare word (F1 LIKE F...); further values
            // must be quoted.
            if (peekKind(QueryToken::Kind::Text)
                || (peekKind(QueryToken::Kind::Word) && !isKeyword(peek().text)
                    && !operators().contains(upperWord())))
                compare.values.append(m_tokens[m_pos++].text);
            else
                throw QueryError(QStringLiteral("Value expected after %1").arg(opWord));
            // The second bound may be bare or quoted. A third quoted value gives "BETWEEN takes
            // two values, not 3", since the size is 2 plus 1.
            if (compare.op == CompareOp::Between) {
                // Exactly two bounds, quoted or bare.
                if (!peekKind(QueryToken::Kind::Text)
                    && (!peekKind(QueryToken::Kind::Word) || isKeyword(peek().text)))
                    throw QueryError(QStringLiteral("BETWEEN needs two values, the lower and the upper"));
                compare.values.append(m_tokens[m_pos++].text);
                if (peekKind(QueryToken::Kind::Text))
                    throw QueryError(
                        QStringLiteral("BETWEEN takes two values, not %1").arg(compare.values.size() + 1));
                return;
            }
            // Extra quoted values make a list: "F1 = 'A' 'B'" is tested against each literal by
            // the runner.
            while (peekKind(QueryToken::Kind::Text))
                compare.values.append(m_tokens[m_pos++].text);
            // MATCHES patterns are checked while parsing, so a bad pattern fails the command
            // before any record is read.
            if (compare.op == CompareOp::Matches || compare.op == CompareOp::NotMatches) {
                for (const QString& pattern : std::as_const(compare.values))
                    if (const auto problem = patternProblem(pattern))
                        throw QueryError(*problem);
            }
        }

        // TOTAL and BREAK.ON name a field after them; a dictionary item of
        // the same name is a column when no field follows.
        bool takesField(const QString& word) const
        {
            // When the word is not a field name it is always the keyword. For example, if the
            // dictionary holds an item named TOTAL, "LIST FILE TOTAL" with nothing after it lists
            // that item as a column.
            if (!isFieldName(word))
                return true;
            if (m_pos + 1 >= m_tokens.size() || m_tokens[m_pos + 1].kind != QueryToken::Kind::Word)
                return false;
            const QString next = m_tokens[m_pos + 1].text;
            return next.compare(QLatin1String("EVAL"), Qt::CaseInsensitive) == 0 || isFieldName(next)
                || isBrokenField(next);
        }

        // The token after the current one is a quoted value or an operator.
        bool nextIsValue() const
        {
            // Used only to tell an unknown operator word from a trailing word after a bare field
            // test.
            if (m_pos + 1 >= m_tokens.size())
                return false;
            const QueryToken& next = m_tokens[m_pos + 1];
            return next.kind == QueryToken::Kind::Text
                || (next.kind == QueryToken::Kind::Word && isSymbolWord(next.text));
        }

        bool isBrokenField(const QString& word) const
        {
            QString problem;
            // "Broken" means the dictionary has the item but reported a problem reading it, as
            // opposed to not having it at all.
            return !m_dictionary->definition(word, &problem) && !problem.isEmpty();
        }

        bool isFieldName(const QString& word) const
        {
            // F followed by one to five digits: "F12" matches and "F123456" does not. Dictionary
            // items are checked too.
            static const QRegularExpression fieldNumber(QStringLiteral("^[Ff]\\d{1,5}$"));
            return word.compare(QLatin1String("@ID"), Qt::CaseInsensitive) == 0
                || fieldNumber.match(word).hasMatch() || m_dictionary->contains(word);
        }

        QueryOperand parseOperand()
        {
            QueryOperand operand;
            // A problem text starting with kInvalidTransField turns into that message with
            // kCompileErrorStatus (-3) instead of the usual -1.
            if (peekWord("EVAL")) {
                ++m_pos;
                if (!peekKind(QueryToken::Kind::Text))
                    throw QueryError(QStringLiteral("EVAL needs an expression in quotes"));
                QString problem;
                auto expression = parseExpression(m_tokens[m_pos].text, &problem);
                if (!expression && problem.startsWith(kInvalidTransField))
                    throw QueryError(kInvalidTransField, kCompileErrorStatus);
                if (!expression)
                    throw QueryError(
                        QStringLiteral("Bad EVAL expression \"%1\": %2").arg(m_tokens[m_pos].text, problem));
                ++m_pos;
                operand.kind = QueryOperand::Kind::Eval;
                operand.name = QStringLiteral("EVAL");
                operand.expression = *expression;
                return operand;
            }
            if (!peekKind(QueryToken::Kind::Word) || isKeyword(peek().text))
                throw QueryError(QStringLiteral("Field name expected in query"));
            const QString word = m_tokens[m_pos++].text;
            operand.name = word;
            QString problem;
            // The dictionary is consulted first, so a dictionary item named like "F1" wins over
            // the raw field number.
            if (m_dictionary->definition(word, &problem)) {
                operand.kind = QueryOperand::Kind::DictionaryItem;
            } else if (!problem.isEmpty()) {
                throw QueryError(problem);
            } else if (word.compare(QLatin1String("@ID"), Qt::CaseInsensitive) == 0) {
                operand.kind = QueryOperand::Kind::RecordId;
            } else if (word.size() > 1 && word[0].toUpper() == u'F' && isFieldName(word)) {
                operand.kind = QueryOperand::Kind::FieldNumber;
                operand.fieldNumber = word.mid(1).toInt();
            } else {
                throw QueryError(
                    QStringLiteral("Field name %1 is not in the dictionary of %2").arg(word, m_command.file));
            }
            return operand;
        }

        static constexpr int kMaxDepth = 100;

        QList<QueryToken> m_tokens;
        qsizetype m_pos = 0;
        int m_depth = 0;
        const IRecordSource& m_source;
        QueryCommand m_command;
        // Combined with And in parse(), in the order the WITH clauses appeared.
        QList<ConditionPtr> m_clauses; // one per WITH
        // Created in parseHead, once the file name and the DICT flag are known.
        std::unique_ptr<QueryDictionary> m_dictionary;
    };

} // namespace

// Case-insensitive: "select" counts as a verb too.
bool isQueryVerb(const QString& word) { return verbs().contains(word.toUpper()); }

std::optional<QueryCommand> parseQuery(
    const QString& line, const IRecordSource& source, QString* error, int* status)
{
    QString problem;
    auto tokens = tokenizeQuery(line, &problem);
    try {
        if (!tokens)
            throw QueryError(problem);
        // Checking the verb here lets parseHead assume a known verb at token 0.
        if (tokens->isEmpty() || tokens->first().kind != QueryToken::Kind::Word
            || !isQueryVerb(tokens->first().text))
            throw QueryError(QStringLiteral("Not a query command: %1").arg(line.trimmed()));
        Parser parser(*tokens, source);
        return parser.parse();
    } catch (const QueryError& e) {
        if (error)
            *error = e.message;
        if (status)
            *status = e.status;
        return std::nullopt;
    }
}

} // namespace devserver
