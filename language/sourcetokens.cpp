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
        for (int type = 0; type < fParser->styleCount(); ++type)
            fKinds.push_back(kindOf(fParser->StyleAt(type)));
}

TLineTokens TSourceTokens::line(const QString& text) const
{
    if (!fParser)
        return {};
    // The tokens gather on the stack and leave in a list of their own size. A token's text is a piece of the
    // line's own buffer, shared as Qt shares strings (a change to either copies first), so no characters are
    // copied and nothing is allocated per token; a line that owns no buffer (a literal) gives copies. The
    // lexer's buffer is used again for every token.
    QVarLengthArray<TSourceToken, 48> gathered;
    auto& line = const_cast<QString::DataPointer&>(text.data_ptr());
    auto* const buffer = line.d_ptr();
    TLexState state;
    state.setText(text);
    int type = 0;
    QString value;
    const TParserStyle* style = nullptr;
    while (fParser->NextToken(type, value, style, state)) {
        if (type == -1)
            continue;
        const TTokenKind kind
            = type >= 0 && size_t(type) < fKinds.size() ? fKinds[size_t(type)] : kindOf(*style);
        const int column = state.Ptr - int(value.size());
        QString piece;
        if (buffer) {
            buffer->ref();
            piece = QString(QString::DataPointer(buffer, line.data() + column, value.size()));
        } else {
            piece = QString(value.constData(), value.size());
        }
        gathered.append({ column, std::move(piece), kind, style->Description });
    }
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

QString TSourceTokens::labelOf(const TLineTokens& tokens)
{
    if (tokens.isEmpty() || tokens.first().kind != TTokenKind::Label)
        return QString();
    QString name = tokens.first().text;
    if (name.endsWith(u':'))
        name.chop(1);
    return name;
}
