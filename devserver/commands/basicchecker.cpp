#include "basicchecker.h"

#include "builtinlanguages.h"
#include "programchecker.h"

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

    // An include statement of the program: its line and what it names.
    struct Include {
        int line = 0;
        QString file; // empty: the program's own file
        QString item;
    };

    QList<Include> includesOf(const QStringList& lines)
    {
        QList<Include> includes;
        QList<BasicDiagnostic> ignored; // the checker reports these itself
        for (int n = 0; n < lines.size(); ++n) {
            for (Statement& s : splitLine(lines[n], n + 1, ignored)) {
                if (s.first)
                    takeLabel(s);
                const QStringList names
                    = s.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
                const QString word = names.value(0).toUpper();
                const bool include = word == u"$INCLUDE" || word == u"$INSERT" || word == u"INCLUDE"
                    || word == u"#INCLUDE";
                if (include && names.size() >= 2)
                    includes.append({ s.line, names.size() >= 3 ? names[1] : QString(), names.value(names.size() >= 3 ? 2 : 1) });
            }
        }
        return includes;
    }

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

std::optional<QStringList> BasicChecker::readInclude(const QString& file, const QString& item) const
{
    if (m_includeReader)
        return m_includeReader(file, item);
    if (m_includeExists && m_includeExists(file, item))
        return QStringList();
    return std::nullopt;
}

QList<BasicDiagnostic> BasicChecker::check(const QStringList& lines) const
{
    const TCustomLanguage* language = builtinlanguages::byName(builtinlanguages::defaultBasic());
    if (!language)
        return { { 1, QStringLiteral("The BASIC language definition is missing from this server") } };
    // This server is the compiler: an include it cannot find is missing,
    // wherever the include looks.
    TCheckSources sources;
    sources.readInclude = [this](const QString& file, const QString& item, bool, QStringList& included) {
        const std::optional<QStringList> read = readInclude(file, item);
        if (!read)
            return TCheckSources::Found::Missing;
        included = *read;
        return TCheckSources::Found::Read;
    };
    QList<BasicDiagnostic> faults;
    for (const TCheckProblem& problem : TProgramChecker(*language, sources).check(lines, m_file))
        if (problem.isError())
            faults.append({ problem.line + 1, problem.message });
    // EQUATEs that name no value, which the editor's checker leaves to the compiler.
    for (const BasicDiagnostic& fault : lineFaults(lines))
        if (fault.message == kMisformedEquate)
            faults.append(fault);
    // The lines of each included item, on their own: listed at the include's
    // line with their own line after the point.
    for (const Include& include : includesOf(lines)) {
        const std::optional<QStringList> included
            = readInclude(include.file.isEmpty() ? m_file : include.file, include.item);
        if (!included)
            continue; // the checker has said it is missing
        for (const BasicDiagnostic& inner : lineFaults(*included))
            faults.append({ include.line, inner.message, inner.line });
    }
    std::stable_sort(faults.begin(), faults.end(),
        [](const BasicDiagnostic& a, const BasicDiagnostic& b) { return a.line < b.line; });
    return faults;
}

} // namespace devserver
