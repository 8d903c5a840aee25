/*
 * Turns query expression text into an ExprNode tree and lists the names a tree refers to. tokenize
 * splits the text into text, number, name and symbol tokens, closed by an End token. Parser then
 * descends from AND/OR through relational, concatenation, additive, multiplicative and power
 * levels, each joined by chain into a Chain node, down to unary, postfix and primary. A postfix
 * "<" is first tried as an extraction and rolled back to a comparison when it does not close, and
 * additive caches each sum by token position so that retrying stays cheap. Tree height is capped
 * in makeNode and recursion depth by DepthGuard; every failure is a ParseError that
 * parseExpression turns into a message with a one-based column.
 */
#include "expression.h"

#include <QHash>
#include <QSet>

#include <stdexcept>

namespace devserver {

namespace {

    // position is the index in the source text where the token starts; the End token takes the
    // text's length.
    struct Token {
        enum class Kind { Text, Number, Name, Symbol, End };
        Kind kind;
        QString text;
        qsizetype position;
    };

    // Carries the message and position apart from what(), which is always "parse error"; the two
    // limit flags let additive and tryExtraction decide whether to cache a failure or pass it on.
    class ParseError : public std::runtime_error {
    public:
        enum class Limit { None, Height, Depth };
        ParseError(const QString& message, qsizetype position, Limit limit = Limit::None)
            : std::runtime_error("parse error")
            , message(message)
            , position(position)
            , tooDeep(limit == Limit::Height)
            , atDepthLimit(limit == Limit::Depth)
        {
        }
        QString message;
        qsizetype position;
        bool tooDeep; // a tree over the height limit: reading "<" otherwise does not help
        bool atDepthLimit; // the parser's own nesting: the same text may read at a lesser depth
    };

    // "." and "%" may appear inside a name but cannot start one, so ".5" reads as a number and
    // "A.B%" as one name.
    bool isNameStart(QChar c) { return c.isLetter() || c == u'@' || c == u'$' || c == u'_'; }
    bool isNamePart(QChar c)
    {
        return c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'$' || c == u'%' || c == u'@';
    }

    QList<Token> tokenize(const QString& s)
    {
        QList<Token> tokens;
        qsizetype i = 0;
        while (i < s.size()) {
            const QChar c = s[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            const qsizetype start = i;
            // The same character opens and closes a text, with no escapes, so a text cannot hold
            // its own delimiter: 'a"b' yields the text a"b.
            if (c == u'"' || c == u'\'' || c == u'\\') {
                const qsizetype close = s.indexOf(c, i + 1);
                if (close < 0)
                    throw ParseError(QStringLiteral("unterminated string"), start);
                tokens.append({ Token::Kind::Text, s.mid(i + 1, close - i - 1), start });
                i = close + 1;
            } else if (c.isDigit() || (c == u'.' && i + 1 < s.size() && s[i + 1].isDigit())) {
                while (i < s.size() && (s[i].isDigit() || s[i] == u'.'))
                    ++i;
                tokens.append({ Token::Kind::Number, s.mid(start, i - start), start });
            } else if (isNameStart(c)) {
                while (i < s.size() && isNamePart(s[i]))
                    ++i;
                tokens.append({ Token::Kind::Name, s.mid(start, i - start), start });
            } else {
                // Two-character operators are matched before single characters, so "<=" is one
                // token and not "<" followed by "=".
                static const QStringList pairs = { QStringLiteral("<="), QStringLiteral(">="),
                    QStringLiteral("<>"), QStringLiteral("><"), QStringLiteral("=<"), QStringLiteral("=>") };
                const QString two = s.mid(i, 2);
                if (pairs.contains(two)) {
                    tokens.append({ Token::Kind::Symbol, two, start });
                    i += 2;
                } else if (QStringLiteral(":+-*/^()<>=#,[]").contains(c)) {
                    tokens.append({ Token::Kind::Symbol, QString(c), start });
                    ++i;
                } else {
                    throw ParseError(QStringLiteral("unexpected character '%1'").arg(c), start);
                }
            }
        }
        // The End sentinel keeps peek inside the list: no path consumes it, since primary and
        // expectSymbol fail on it instead.
        tokens.append({ Token::Kind::End, QString(), s.size() });
        return tokens;
    }

    // The relational operators, word forms mapped to their symbols.
    QString relationalSymbol(const Token& t)
    {
        // Word forms are matched case-insensitively; any token that is not relational yields an
        // empty string, which chain reads as "no operator". "<>", "><" and "#" all become "#", and
        // "=<" and "=>" become "<=" and ">=".
        static const QHash<QString, QString> words = { { QStringLiteral("EQ"), QStringLiteral("=") },
            { QStringLiteral("NE"), QStringLiteral("#") }, { QStringLiteral("LT"), QStringLiteral("<") },
            { QStringLiteral("GT"), QStringLiteral(">") }, { QStringLiteral("LE"), QStringLiteral("<=") },
            { QStringLiteral("GE"), QStringLiteral(">=") } };
        if (t.kind == Token::Kind::Name)
            return words.value(t.text.toUpper());
        if (t.kind != Token::Kind::Symbol)
            return {};
        if (t.text == u"<>" || t.text == u"><" || t.text == u"#")
            return QStringLiteral("#");
        if (t.text == u"=<")
            return QStringLiteral("<=");
        if (t.text == u"=>")
            return QStringLiteral(">=");
        static const QSet<QString> plain = { QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"),
            QStringLiteral("<="), QStringLiteral(">=") };
        return plain.contains(t.text) ? t.text : QString();
    }

    class Parser {
    public:
        explicit Parser(QList<Token> tokens)
            : m_tokens(std::move(tokens))
        {
        }

        // The whole token list must be used: for "A B" the parse reads A, then fails with
        // "unexpected 'B'".
        ExprPtr parseAll()
        {
            ExprPtr e = logical();
            if (peek().kind != Token::Kind::End)
                throw ParseError(QStringLiteral("unexpected '%1'").arg(peek().text), peek().position);
            return e;
        }

    private:
        const Token& peek() const { return m_tokens[m_pos]; }
        const Token& take() { return m_tokens[m_pos++]; }
        bool isSymbol(const QString& s) const
        {
            return peek().kind == Token::Kind::Symbol && peek().text == s;
        }
        bool isWord(const char* w) const
        {
            return peek().kind == Token::Kind::Name
                && peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
        }
        void expectSymbol(const QString& s)
        {
            if (!isSymbol(s))
                throw ParseError(QStringLiteral("'%1' expected").arg(s), peek().position);
            ++m_pos;
        }

        // The node's height is raised to one more than its tallest child, and the error, when the
        // limit is passed, points at the current token.
        ExprPtr makeNode(
            ExprNode::Kind kind, const QString& text, QList<ExprPtr> args = {}, QStringList operators = {})
        {
            auto node = std::make_shared<ExprNode>();
            node->kind = kind;
            node->text = text;
            for (const ExprPtr& arg : args)
                node->height = qMax(node->height, arg->height + 1);
            if (node->height > kMaxExpressionHeight)
                throw ParseError(
                    QStringLiteral("expression nested too deeply"), peek().position, ParseError::Limit::Height);
            node->args = std::move(args);
            node->operators = std::move(operators);
            return node;
        }

        // Operands joined by the operators of one precedence level:
        // `takeOperator` consumes the next operator and answers it, or
        // answers nothing and consumes nothing.
        template <typename TakeOperator, typename Operand>
        ExprPtr chain(TakeOperator takeOperator, Operand operand)
        {
            // A lone operand is returned unwrapped, so no Chain node is made; "1+2-3" gives one
            // Chain with args [1,2,3] and operators ["+","-"].
            ExprPtr first = operand();
            QString op = takeOperator();
            if (op.isEmpty())
                return first;
            QList<ExprPtr> args { first };
            QStringList operators;
            while (!op.isEmpty()) {
                operators.append(op);
                args.append(operand());
                op = takeOperator();
            }
            return makeNode(ExprNode::Kind::Chain, QString(), std::move(args), std::move(operators));
        }

        // The symbol when the next token is one of `symbols` (consumed).
        QString takeSymbol(std::initializer_list<const char16_t*> symbols)
        {
            for (const char16_t* symbol : symbols) {
                if (isSymbol(QString::fromUtf16(symbol))) {
                    ++m_pos;
                    return QString::fromUtf16(symbol);
                }
            }
            return {};
        }

        // AND and OR bind equally and apply left to right.
        ExprPtr logical()
        {
            return chain(
                [this] {
                    // The word is upper-cased, so "and" and "AND" give the same operator text in
                    // the tree.
                    if (!isWord("AND") && !isWord("OR"))
                        return QString();
                    return take().text.toUpper();
                },
                [this] { return relational(); });
        }

        ExprPtr relational()
        {
            return chain(
                [this] {
                    // All relational operators share one chain: "A=B#C" is one node with operators
                    // ["=","#"].
                    const QString op = relationalSymbol(peek());
                    if (!op.isEmpty())
                        ++m_pos;
                    return op;
                },
                [this] { return concatenation(); });
        }

        ExprPtr concatenation()
        {
            return chain(
                [this] {
                    // The word CAT is stored as ":", so later code sees a single spelling.
                    if (!isSymbol(QStringLiteral(":")) && !isWord("CAT"))
                        return QString();
                    ++m_pos;
                    return QStringLiteral(":");
                },
                [this] { return additive(); });
        }

        // A "<" is first read as the start of an extraction and, when that
        // fails, as a comparison whose right side starts with the same sum:
        // the sum read at each position is kept, a failure too, so that the
        // comparisons nested inside it are read once each, not twice per
        // level of nesting (2^n). A failure at the parser's depth limit is
        // not kept: nearer the top the same text may read. (A sum that read
        // only because an extraction inside it failed at that limit is kept
        // as it read, a comparison; only text nested about a hundred deep
        // reads differently for that.)
        ExprPtr additive()
        {
            // The cache key is the token index, not a text column, so the same sum reached again
            // from an extraction retry is reused.
            const qsizetype start = m_pos;
            if (const auto found = m_sums.constFind(start); found != m_sums.constEnd()) {
                // A cached failure is rethrown with its message and position only; it carries no
                // limit flag, because failures at a limit are never stored.
                if (!found->sum)
                    throw ParseError(found->error, found->errorPosition);
                m_pos = found->end;
                return found->sum;
            }
            try {
                ExprPtr sum = chain(
                    [this] { return takeSymbol({ u"+", u"-" }); }, [this] { return multiplicative(); });
                // The end position is stored so that a cache hit resumes the cursor just after the
                // sum.
                m_sums.insert(start, { sum, m_pos, QString(), 0 });
                return sum;
            } catch (const ParseError& e) {
                // A depth failure depends on how deep the parser was when it got here, so caching
                // it could refuse text that reads at a lesser depth.
                if (!e.tooDeep && !e.atDepthLimit)
                    m_sums.insert(start, { nullptr, 0, e.message, e.position });
                throw;
            }
        }

        ExprPtr multiplicative()
        {
            return chain([this] { return takeSymbol({ u"*", u"/" }); }, [this] { return power(); });
        }

        ExprPtr power()
        {
            return chain([this] { return takeSymbol({ u"^" }); }, [this] { return unary(); });
        }

        // Deep nesting would exhaust the stack: a query line is outside input.
        struct DepthGuard {
            explicit DepthGuard(Parser& p, qsizetype position)
                : parser(p)
            {
                if (parser.m_depth >= kMaxDepth)
                    throw ParseError(
                        QStringLiteral("expression nested too deeply"), position, ParseError::Limit::Depth);
                ++parser.m_depth;
            }
            ~DepthGuard() { --parser.m_depth; }
            Parser& parser;
        };
        static constexpr int kMaxDepth = 100;

        ExprPtr unary()
        {
            // Every path that recurses (parentheses, IF, arguments, unary signs, extraction and
            // substring operands) passes through here, so this guard bounds the whole recursion.
            const DepthGuard guard(*this, peek().position);
            if (isSymbol(QStringLiteral("-"))) {
                ++m_pos;
                // A leading minus builds a Negate node; "--5" nests two of them, while a unary
                // plus adds no node at all.
                return makeNode(ExprNode::Kind::Negate, QString(), { unary() });
            }
            if (isSymbol(QStringLiteral("+"))) {
                ++m_pos;
                return unary();
            }
            return postfix(primary());
        }

        // x<f[,v[,s]]> and x[start,length]. A "<" that does not close as an
        // extraction is left for the relational operators.
        ExprPtr postfix(ExprPtr base)
        {
            for (;;) {
                if (isSymbol(QStringLiteral("<"))) {
                    // The cursor is saved because a failed extraction may have consumed tokens; it
                    // is restored so the "<" is left for relational.
                    const qsizetype saved = m_pos;
                    if (auto extract = tryExtraction(base)) {
                        base = extract;
                        continue;
                    }
                    m_pos = saved;
                    return base;
                }
                if (isSymbol(QStringLiteral("["))) {
                    ++m_pos;
                    // Start and length are read as sums, so a comparison or concatenation inside
                    // brackets needs parentheses.
                    QList<ExprPtr> args = { base, additive() };
                    if (isSymbol(QStringLiteral(","))) {
                        ++m_pos;
                        args.append(additive());
                    }
                    expectSymbol(QStringLiteral("]"));
                    base = makeNode(ExprNode::Kind::Substring, QString(), args);
                    continue;
                }
                return base;
            }
        }

        ExprPtr tryExtraction(const ExprPtr& base)
        {
            try {
                // Skips the "<". The base and at most three sums are taken; a fourth comma stops
                // the loop, so no ">" is found and the extraction fails.
                ++m_pos;
                QList<ExprPtr> args = { base, additive() };
                while (isSymbol(QStringLiteral(",")) && args.size() < 4) {
                    ++m_pos;
                    args.append(additive());
                }
                // Example: "A<B" reads B, meets End instead of ">", returns null, and the caller
                // then reads it as the comparison A < B; "A<1>" gives Extract [A,1].
                if (!isSymbol(QStringLiteral(">")))
                    return nullptr;
                ++m_pos;
                return makeNode(ExprNode::Kind::Extract, QString(), args);
            } catch (const ParseError& e) {
                // A height error is passed on because the comparison reading would build the same
                // tall operands; other errors, depth included, just mean "not an extraction".
                if (e.tooDeep)
                    throw;
                return nullptr;
            }
        }

        ExprPtr primary()
        {
            // The token is copied because the cursor moves before the node is built.
            const Token t = peek();
            switch (t.kind) {
            case Token::Kind::Text:
                ++m_pos;
                return makeNode(ExprNode::Kind::Text, t.text);
            case Token::Kind::Number:
                ++m_pos;
                return makeNode(ExprNode::Kind::Number, t.text);
            case Token::Kind::Name:
                return nameOrCall();
            case Token::Kind::Symbol:
                // Parentheses make no node of their own, so they add nothing to the tree's height.
                if (t.text == u"(") {
                    ++m_pos;
                    ExprPtr inner = logical();
                    expectSymbol(QStringLiteral(")"));
                    return inner;
                }
                break;
            case Token::Kind::End:
                throw ParseError(QStringLiteral("unexpected end of expression"), t.position);
            }
            throw ParseError(QStringLiteral("unexpected '%1'").arg(t.text), t.position);
        }

        ExprPtr nameOrCall()
        {
            // IF needs both THEN and ELSE; each branch is a full logical expression, so the ELSE
            // part runs as far as the operators allow.
            if (isWord("IF")) {
                ++m_pos;
                ExprPtr condition = logical();
                if (!isWord("THEN"))
                    throw ParseError(QStringLiteral("THEN expected"), peek().position);
                ++m_pos;
                ExprPtr whenTrue = logical();
                if (!isWord("ELSE"))
                    throw ParseError(QStringLiteral("ELSE expected"), peek().position);
                ++m_pos;
                return makeNode(ExprNode::Kind::IfThenElse, QString(), { condition, whenTrue, logical() });
            }
            // A name followed by "(" is a call; a bare name keeps its spelling, while a function
            // name is upper-cased.
            const Token name = take();
            if (!isSymbol(QStringLiteral("(")))
                return makeNode(ExprNode::Kind::Name, name.text);
            ++m_pos;
            QList<ExprPtr> args;
            if (!isSymbol(QStringLiteral(")"))) {
                args.append(logical());
                while (isSymbol(QStringLiteral(","))) {
                    ++m_pos;
                    args.append(logical());
                }
            }
            expectSymbol(QStringLiteral(")"));
            const QString function = name.text.toUpper();
            // The field check applies only to the four-argument form.
            if ((function == u"TRANS" || function == u"XLATE") && args.size() == 4
                && !isFieldNumber(*args[2]))
                throw ParseError(kInvalidTransField, name.position);
            return makeNode(ExprNode::Kind::Call, function, args);
        }

        // The field of TRANS and XLATE is a number (0 the id, -1 the whole
        // record), never a name: a quoted name or a bare word is refused
        // here, as a misspelt one is. Calculated numbers are taken.
        static bool isFieldNumber(const ExprNode& field)
        {
            // A text counts when its trimmed content is an integer ("'2'" passes, "'NAME'" does
            // not); a Negate is judged by its operand; numbers, calls, chains and any other
            // computed kind are left for evaluation.
            switch (field.kind) {
            case ExprNode::Kind::Text: {
                bool number = false;
                field.text.trimmed().toLongLong(&number);
                return number;
            }
            case ExprNode::Kind::Name:
                return false;
            case ExprNode::Kind::Negate:
                return isFieldNumber(*field.args[0]);
            default:
                return true;
            }
        }

        // One cached result of additive for a start position: either the tree with the cursor
        // after it, or the failure's message and position.
        struct Sum {
            ExprPtr sum; // null: none can be read there
            qsizetype end; // the position after it
            QString error; // why not
            qsizetype errorPosition;
        };

        QList<Token> m_tokens;
        qsizetype m_pos = 0;
        int m_depth = 0;
        // Filled and read only by additive; it lives as long as the parser, so a Parser serves one
        // text.
        QHash<qsizetype, Sum> m_sums; // by start position
    };

    // Walks the tree (its height is bounded) noting the deepest level of each name.
    void collectNames(
        const ExprNode& node, int level, QList<QPair<QString, int>>& levels, QHash<QString, qsizetype>& at)
    {
        // levels holds names in order of first appearance and at maps each name to its index
        // there; names are compared as written, so "A" and "a" are separate entries. The root is
        // level 1 and each child one deeper, and a name keeps its deepest level: in "A+F(A)" the
        // chain is level 1, the first A level 2 and the A inside F level 3, giving [(A,3)].
        if (node.kind == ExprNode::Kind::Name) {
            const auto found = at.constFind(node.text);
            if (found == at.constEnd()) {
                at.insert(node.text, levels.size());
                levels.append({ node.text, level });
            } else {
                levels[*found].second = qMax(levels[*found].second, level);
            }
        }
        for (const ExprPtr& arg : node.args)
            collectNames(*arg, level + 1, levels, at);
    }

} // namespace

// Text that is empty or only whitespace is refused before tokenizing, with column 1. Tokenizer and
// parser errors alike are turned into "message at column N", where N is the position plus one, so
// an error at the end of "A+" reports column 3. On failure nullopt is returned and error is
// written only when given.
std::optional<ExprPtr> parseExpression(const QString& text, QString* error)
{
    try {
        if (text.trimmed().isEmpty())
            throw ParseError(QStringLiteral("empty expression"), 0);
        Parser parser(tokenize(text));
        return parser.parseAll();
    } catch (const ParseError& e) {
        if (error)
            *error = QStringLiteral("%1 at column %2").arg(e.message).arg(e.position + 1);
        return std::nullopt;
    }
}

// The tree's height is capped while parsing, which bounds the recursion of this walk.
QList<QPair<QString, int>> nameLevels(const ExprNode& node)
{
    QList<QPair<QString, int>> levels;
    QHash<QString, qsizetype> at;
    collectNames(node, 1, levels, at);
    return levels;
}

// The levels are dropped; each name appears once, in order of first appearance.
QList<QString> referencedNames(const ExprNode& node)
{
    QList<QString> names;
    for (const auto& [name, level] : nameLevels(node))
        names.append(name);
    return names;
}

// The lookup is case-insensitive, so "@id" matches "@ID".
bool isBuiltinName(const QString& name)
{
    static const QSet<QString> names = { QStringLiteral("@ID"), QStringLiteral("@RECORD"),
        QStringLiteral("@FM"), QStringLiteral("@AM"), QStringLiteral("@VM"), QStringLiteral("@SM"),
        QStringLiteral("@SVM"), QStringLiteral("@TM"), QStringLiteral("@IM"), QStringLiteral("@DATE"),
        QStringLiteral("@TIME"), QStringLiteral("@TRUE"), QStringLiteral("@FALSE"), QStringLiteral("@USER"),
        QStringLiteral("@LOGNAME") };
    return names.contains(name.toUpper());
}

} // namespace devserver
