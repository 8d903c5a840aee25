#include "basicchecker.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace devserver {

namespace {

    // One statement with its strings blanked out (so that keywords inside
    // strings are not taken for keywords).
    struct Statement {
        int line = 0;
        QString text; // strings replaced by "", case kept
        bool first = false; // first statement of its line
        QString code() const { return text.toUpper(); }
    };

    struct Block {
        enum class Kind { Conditional, For, Loop, Case };
        Kind kind;
        int line;
        QString variable; // FOR
    };

    struct Jump {
        int line;
        QString label;
    };

    QString normalLabel(QString label)
    {
        label = label.trimmed().toUpper();
        if (label.endsWith(u':'))
            label.chop(1);
        return label;
    }

    // Splits one line into statements at ";" outside strings. A statement that
    // starts with "*", "!" or REM is a comment to the end of the line.
    QList<Statement> splitLine(const QString& text, int line, QList<BasicDiagnostic>& faults)
    {
        QList<Statement> statements;
        QString current;
        bool atStatementStart = true;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (atStatementStart && !c.isSpace()) {
                atStatementStart = false;
                static const QRegularExpression remark(
                    QStringLiteral("^REM(\\s|$)"), QRegularExpression::CaseInsensitiveOption);
                if (c == u'*' || c == u'!' || remark.match(QStringView(text).mid(i)).hasMatch())
                    break;
            }
            if (c == u'"' || c == u'\'' || c == u'\\') {
                const qsizetype close = text.indexOf(c, i + 1);
                if (close < 0) {
                    faults.append({ line, QStringLiteral("Unterminated string") });
                    current.clear();
                    break;
                }
                current += QStringLiteral("\"\"");
                i = close;
                continue;
            }
            if (c == u';') {
                statements.append({ line, current.trimmed(), statements.isEmpty() });
                current.clear();
                atStatementStart = true;
                continue;
            }
            current += c;
        }
        if (!current.trimmed().isEmpty() || statements.isEmpty())
            statements.append({ line, current.trimmed(), statements.isEmpty() });
        return statements;
    }

    // Takes a label off the front of the first statement of a line: "10 ...",
    // "10: ...", "MAIN: ...".
    QString takeLabel(Statement& s)
    {
        static const QRegularExpression numeric(QStringLiteral("^(\\d+(?:\\.\\d+)?)(?::|\\s|$)"));
        static const QRegularExpression named(QStringLiteral("^([A-Za-z_][A-Za-z0-9_.$%]*):(?!=)"));
        for (const QRegularExpression* re : { &numeric, &named }) {
            const auto m = re->match(s.text);
            if (m.hasMatch()) {
                s.text = s.text.mid(m.capturedLength()).trimmed();
                return m.captured(1);
            }
        }
        return {};
    }

    // The parts of a statement between commas outside brackets.
    QStringList topLevelParts(const QString& text)
    {
        QStringList parts;
        QString part;
        int depth = 0;
        for (QChar c : text) {
            if (c == u'(' || c == u'[')
                ++depth;
            else if ((c == u')' || c == u']') && depth > 0)
                --depth;
            if (c == u',' && depth == 0) {
                parts.append(part);
                part.clear();
                continue;
            }
            part += c;
        }
        parts.append(part);
        return parts;
    }

    // EQU[ATE] name TO value | name LIT[ERALLY] value, several separated by
    // commas. `s` has its strings blanked.
    bool isMisformedEquate(const Statement& s)
    {
        static const QRegularExpression keyword(
            QStringLiteral("^EQU(?:ATE)?\\s+"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression definition(
            QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_.$%]*\\s+(?:TO|LIT|LITERALLY)\\s+\\S"),
            QRegularExpression::CaseInsensitiveOption);
        const auto opening = keyword.match(s.text);
        if (!opening.hasMatch())
            return true;
        for (const QString& part : topLevelParts(s.text.mid(opening.capturedLength()))) {
            if (!definition.match(part).hasMatch())
                return true;
        }
        return false;
    }

    const QString kMisformedEquate = QStringLiteral("Misformed EQUATE");

    QStringList wordsOf(const QString& code)
    {
        static const QRegularExpression separators(QStringLiteral("[\\s,()=<>+*/:-]+"));
        QStringList words = code.split(separators, Qt::SkipEmptyParts);
        return words;
    }

    bool isEquate(const QString& firstWord) { return firstWord == u"EQU" || firstWord == u"EQUATE"; }

    // The faults of single lines: strings that do not end, EQUATEs that name
    // no value. What the lines of an included item are checked for.
    QList<BasicDiagnostic> lineFaults(const QStringList& lines)
    {
        QList<BasicDiagnostic> faults;
        for (int n = 0; n < lines.size(); ++n) {
            for (Statement& s : splitLine(lines[n], n + 1, faults)) {
                if (s.first)
                    takeLabel(s);
                if (isEquate(wordsOf(s.code()).value(0)) && isMisformedEquate(s))
                    faults.append({ s.line, kMisformedEquate });
            }
        }
        return faults;
    }

    class Walker {
    public:
        Walker(const QString& file, const BasicChecker::IncludeExists& includeExists,
            const BasicChecker::IncludeReader& includeReader)
            : m_file(file)
            , m_includeExists(includeExists)
            , m_includeReader(includeReader)
        {
        }

        QList<BasicDiagnostic> run(const QStringList& lines)
        {
            for (int n = 0; n < lines.size(); ++n) {
                QList<Statement> statements = splitLine(lines[n], n + 1, m_faults);
                for (Statement& s : statements) {
                    if (s.first) {
                        const QString label = normalLabel(takeLabel(s));
                        if (!label.isEmpty())
                            defineLabel(label, s.line);
                    }
                    if (!s.text.isEmpty())
                        statement(s);
                }
            }
            finish();
            std::stable_sort(m_faults.begin(), m_faults.end(),
                [](const BasicDiagnostic& a, const BasicDiagnostic& b) { return a.line < b.line; });
            return m_faults;
        }

    private:
        void fault(int line, const QString& message) { m_faults.append({ line, message }); }

        void defineLabel(const QString& label, int line)
        {
            if (const auto known = m_labels.constFind(label); known != m_labels.constEnd())
                fault(
                    line, QStringLiteral("Label %1 defined twice (first at line %2)").arg(label).arg(*known));
            else
                m_labels.insert(label, line);
        }

        static QString unclosedMessage(const Block& block)
        {
            switch (block.kind) {
            case Block::Kind::Conditional:
                return QStringLiteral("THEN/ELSE block not closed by END");
            case Block::Kind::For:
                return QStringLiteral("FOR %1 without NEXT").arg(block.variable);
            case Block::Kind::Loop:
                return QStringLiteral("LOOP without REPEAT");
            case Block::Kind::Case:
                return QStringLiteral("BEGIN CASE without END CASE");
            }
            return {};
        }

        bool hasOpen(Block::Kind kind) const
        {
            return std::any_of(
                m_blocks.begin(), m_blocks.end(), [kind](const Block& b) { return b.kind == kind; });
        }

        // Closes the innermost block of `kind`. Blocks opened inside it and never
        // closed are reported at their opening line; a closing word with no
        // opening at all is reported where it stands. Answers the closed block.
        std::optional<Block> close(Block::Kind kind, int line, const QString& word)
        {
            if (!hasOpen(kind)) {
                fault(line, QStringLiteral("%1 without a matching opening").arg(word));
                return std::nullopt;
            }
            while (m_blocks.last().kind != kind) {
                const Block inner = m_blocks.takeLast();
                fault(inner.line, unclosedMessage(inner));
            }
            return m_blocks.takeLast();
        }

        static bool opensBlock(const QStringList& words)
        {
            if (words.isEmpty())
                return false;
            const QString& last = words.last();
            if (last == u"THEN" || last == u"ELSE" || last == u"LOCKED")
                return true;
            return words.size() >= 2 && last == u"ERROR" && words[words.size() - 2] == u"ON";
        }

        void statement(const Statement& s)
        {
            const QStringList words = wordsOf(s.code());
            if (words.isEmpty())
                return;
            const QString& w = words.first();
            if (w == u"END") {
                endStatement(s, words);
                return;
            }
            if (w == u"BEGIN" && words.value(1) == u"CASE") {
                m_blocks.append({ Block::Kind::Case, s.line, {} });
                return;
            }
            if (w == u"FOR") {
                m_blocks.append({ Block::Kind::For, s.line, words.value(1) });
                return;
            }
            if (w == u"NEXT") {
                if (const auto block = close(Block::Kind::For, s.line, QStringLiteral("NEXT"))) {
                    const QString variable = words.value(1);
                    if (!variable.isEmpty() && variable != block->variable)
                        fault(s.line,
                            QStringLiteral("NEXT %1 does not match FOR %2 at line %3")
                                .arg(variable, block->variable)
                                .arg(block->line));
                }
                return;
            }
            if (w == u"LOOP") {
                m_blocks.append({ Block::Kind::Loop, s.line, {} });
                // "LOOP statement" keeps going on the same line.
                Statement rest = s;
                rest.text = s.text.mid(4).trimmed();
                if (!rest.text.isEmpty())
                    statement(rest);
                return;
            }
            if (w == u"REPEAT") {
                close(Block::Kind::Loop, s.line, QStringLiteral("REPEAT"));
                return;
            }
            if (w.startsWith(u'$') && (w == u"$INCLUDE" || w == u"$INSERT" || w == u"$CHAIN")) {
                include(s, words);
                return;
            }
            if (w == u"INCLUDE" || w == u"#INCLUDE") {
                include(s, words);
                return;
            }
            if (isEquate(w)) {
                if (isMisformedEquate(s))
                    fault(s.line, kMisformedEquate);
                return;
            }
            jumps(s, words);
            if (opensBlock(words))
                m_blocks.append({ Block::Kind::Conditional, s.line, {} });
        }

        // END, END CASE, END ELSE / END THEN / END LOCKED (close and reopen).
        void endStatement(const Statement& s, const QStringList& words)
        {
            const QString second = words.value(1);
            if (second == u"CASE") {
                close(Block::Kind::Case, s.line, QStringLiteral("END CASE"));
                return;
            }
            if (second.isEmpty() && !hasOpen(Block::Kind::Conditional))
                return; // the end of the program
            close(Block::Kind::Conditional, s.line, QStringLiteral("END"));
            if (second == u"ELSE" || second == u"THEN" || second == u"LOCKED") {
                if (opensBlock(words))
                    m_blocks.append({ Block::Kind::Conditional, s.line, {} });
                else
                    jumps(s, words);
            }
        }

        // $INCLUDE [file] item: names keep the case the author wrote.
        void include(const Statement& s, const QStringList& words)
        {
            const QStringList names
                = s.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            if (names.size() < 2) {
                fault(s.line, QStringLiteral("%1 needs an item name").arg(words.first()));
                return;
            }
            const QString file = names.size() >= 3 ? names[1] : m_file;
            const QString item = names.size() >= 3 ? names[2] : names[1];
            const QString missing = QStringLiteral("Include item %1 not found in file %2").arg(item, file);
            if (!m_includeReader) {
                if (!m_includeExists(file, item))
                    fault(s.line, missing);
                return;
            }
            const std::optional<QStringList> included = m_includeReader(file, item);
            if (!included) {
                fault(s.line, missing);
                return;
            }
            for (const BasicDiagnostic& inner : lineFaults(*included))
                m_faults.append({ s.line, inner.message, inner.line });
        }

        void jumps(const Statement& s, const QStringList& words)
        {
            for (qsizetype i = 0; i < words.size(); ++i) {
                const QString& w = words[i];
                if (w != u"GOTO" && w != u"GOSUB" && w != u"GO")
                    continue;
                qsizetype target = i + 1;
                if (w == u"GO" && words.value(target) == u"TO")
                    ++target;
                // ON X GOSUB A, B, C: every label up to the end of the statement.
                const bool computed = words.mid(0, i).contains(QStringLiteral("ON"));
                for (qsizetype t = target; t < words.size(); ++t) {
                    m_jumps.append({ s.line, normalLabel(words[t]) });
                    if (!computed)
                        break;
                }
            }
            if (words.first() == u"RETURN" && words.value(1) == u"TO" && words.size() > 2)
                m_jumps.append({ s.line, normalLabel(words[2]) });
        }

        void finish()
        {
            for (const Block& block : m_blocks)
                fault(block.line, unclosedMessage(block));
            for (const Jump& jump : m_jumps)
                if (!m_labels.contains(jump.label))
                    fault(jump.line, QStringLiteral("Label %1 not found").arg(jump.label));
        }

        QString m_file;
        const BasicChecker::IncludeExists& m_includeExists;
        const BasicChecker::IncludeReader& m_includeReader;
        QList<BasicDiagnostic> m_faults;
        QList<Block> m_blocks;
        QHash<QString, int> m_labels;
        QList<Jump> m_jumps;
    };

} // namespace

QString BasicDiagnostic::listingLine() const
{
    const QString where
        = subLine > 0 ? QStringLiteral("%1.%2").arg(line).arg(subLine) : QString::number(line);
    return where + QStringLiteral(": ") + message;
}

BasicChecker::BasicChecker(QString file, IncludeExists includeExists)
    : m_file(std::move(file))
    , m_includeExists(std::move(includeExists))
{
}

BasicChecker::BasicChecker(QString file, IncludeReader includeReader)
    : m_file(std::move(file))
    , m_includeReader(std::move(includeReader))
{
}

QList<BasicDiagnostic> BasicChecker::check(const QStringList& lines) const
{
    Walker walker(m_file, m_includeExists, m_includeReader);
    return walker.run(lines);
}

} // namespace devserver
