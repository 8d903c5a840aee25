#include "sourcetokens.h"

#include "customlanguage.h"
#include "lexstate.h"
#include "parser.h"

#include <QVarLengthArray>

#include <iterator>

namespace {

TTokenKind kindOf(const TParserStyle& style)
{
    const QString& d = style.Description;
    if (d.compare(QLatin1String("Comment"), Qt::CaseInsensitive) == 0)
        return TTokenKind::Comment;
    if (d.compare(QLatin1String("String"), Qt::CaseInsensitive) == 0)
        return TTokenKind::String;
    if (d.compare(QLatin1String("Label"), Qt::CaseInsensitive) == 0)
        return TTokenKind::Label;
    if (d.compare(QLatin1String("Separator"), Qt::CaseInsensitive) == 0)
        return TTokenKind::Separator;
    if (d.compare(QLatin1String("Directive"), Qt::CaseInsensitive) == 0)
        return TTokenKind::Directive;
    return TTokenKind::Code;
}

} // namespace

TSourceTokens::TSourceTokens(const TCustomLanguage& language)
    : fParser(language.Parser())
{
    if (fParser)
        for (int type = 0; type < fParser->styleCount(); ++type) {
            fKinds.push_back(kindOf(fParser->StyleAt(type)));
            fStyles.push_back(styleOf(fParser->StyleAt(type).Description));
        }
}

TLineTokens TSourceTokens::line(const QString& text, int limit) const
{
    if (!fParser)
        return {};
    // The tokens gather on the stack and leave in a list of their own size. A token's text is a piece of the
    // line's own buffer, shared as Qt shares strings (a change to either copies first), so no characters are
    // copied and nothing is allocated per token; a line that owns no buffer (a literal) gives copies. The
    // lexer's buffer is used again for every token. The pieces are counted on the buffer once per line, not
    // once per token: the buffer outlives the loop through `text`.
    QVarLengthArray<TSourceToken, 48> gathered;
    auto& line = const_cast<QString::DataPointer&>(text.data_ptr());
    auto* const buffer = line.d_ptr();
    TLexState state;
    state.setText(text);
    int type = 0;
    QString value;
    const TParserStyle* style = nullptr;
    int pieces = 0;
    while (gathered.size() != limit && fParser->NextToken(type, value, style, state)) {
        if (type == -1)
            continue;
        const bool known = type >= 0 && size_t(type) < fKinds.size();
        const TTokenKind kind = known ? fKinds[size_t(type)] : kindOf(*style);
        const TTokenStyle styleClass = known ? fStyles[size_t(type)] : styleOf(style->Description);
        const int column = state.Ptr - int(value.size());
        QString piece;
        if (buffer) {
            ++pieces;
            piece = QString(QString::DataPointer(buffer, line.data() + column, value.size()));
        } else {
            piece = QString(value.constData(), value.size());
        }
        gathered.append({ column, kind, styleClass, std::move(piece) });
    }
    if (pieces)
        buffer->ref_.fetchAndAddRelaxed(pieces);
    return TLineTokens(std::make_move_iterator(gathered.begin()), std::make_move_iterator(gathered.end()));
}

QList<TLineTokens> TSourceTokens::lines(const QStringList& texts) const
{
    QList<TLineTokens> out;
    out.reserve(texts.size());
    for (const QString& text : texts)
        out.append(line(text));
    return out;
}

QString TSourceTokens::codeOnly(const QString& text) const
{
    QString out;
    for (const TSourceToken& token : line(text)) {
        if (token.kind == TTokenKind::Comment)
            continue;
        if (!out.isEmpty())
            out.append(u' ');
        out.append(token.kind == TTokenKind::String ? QStringLiteral("\"\"") : token.text);
    }
    return out;
}

int TSourceTokens::tokenAt(const TLineTokens& tokens, int column)
{
    for (int i = 0; i < tokens.size(); ++i) {
        if (column < tokens[i].column)
            return -1;
        if (column <= tokens[i].end())
            return i;
    }
    return -1;
}

TTokenStyle TSourceTokens::styleOf(const QString& description)
{
    if (description == QLatin1String("Statement") || description == QLatin1String("Keyword")
        || description == QLatin1String("Command") || description == QLatin1String("Function"))
        return TTokenStyle::Keyword;
    if (description == QLatin1String("Name"))
        return TTokenStyle::Name;
    if (description == QLatin1String("Field name"))
        return TTokenStyle::FieldName;
    return TTokenStyle::Other;
}

QString TSourceTokens::labelOf(const TLineTokens& tokens)
{
    if (tokens.isEmpty() || tokens.first().kind != TTokenKind::Label)
        return QString();
    QString name = tokens.first().text;
    if (name.endsWith(u':'))
        name.chop(1);
    return name;
}
