/*
 * Loads a language definition into the TLex pattern set and a list of styles, then serves tokens
 * together with their style. Loading splits the text into lines, strips CRs and leading controls,
 * and dispatches each KEY=value; TOKENSnn and STYLEnn set a current number that later "|" lines
 * and TYPE keys refer to. Styles are owned in FStyles and grown on demand with placeholders, while
 * an index out of range falls back to FDefaultStyle. NextToken wraps TLex::Next and updates the
 * start-of-statement flag from each token's style.
 */
#include "parser.h"

#include "colourtable.h"
#include "conversionerror.h"
#include "conversions.h"
#include "definitionerror.h"
#include "interaction.h"
#include "linetext.h"
#include "localfiles.h"

#include <QIODevice>

TParser::TParser()
    : FDefaultStyle(std::make_unique<TParserStyle>())
{
    setIgnoreWhiteSpace(false);
}

TParser::~TParser() = default;

bool TParser::LoadFromFile(const QString& Filename, QString* error)
{
    // An empty name fails without writing to error.
    if (Filename.isEmpty())
        return false;
    QByteArray bytes;
    QString reason;
    if (!ReadOwnFile(Filename, bytes, reason)) {
        if (error)
            *error = reason;
        return false;
    }
    // Bytes are read as Latin-1, so each byte maps to exactly one character and no decoding can
    // fail.
    return LoadFromText(QString::fromLatin1(bytes));
}

bool TParser::LoadFromStream(QIODevice& AStream)
{
    return LoadFromText(QString::fromLatin1(AStream.readAll()));
}

bool TParser::LoadFromText(const QString& Text)
{
    // Lines end with a LF and any carriage returns before it (CR LF, a lone
    // LF, or the CR CR LF of a file whose line ends were converted twice).
    int lineNumber = 0;
    // Splits on LF only, and the loop strips the CRs; a text that ends in LF yields one last empty
    // line, which applyLine skips.
    for (QStringView line : QStringView(Text).split(u'\n')) {
        ++lineNumber;
        // Every trailing CR goes, so "A=1\r\r" becomes "A=1".
        while (line.endsWith(u'\r'))
            line.chop(1);
        try {
            applyLine(line.toString());
        } catch (const TConversionError& error) {
            throw TDefinitionError(
                QStringLiteral("line %1: %2: %3").arg(lineNumber).arg(error.message(), line.trimmed()));
        }
    }
    // Always true: failures are thrown rather than returned.
    return true;
}

void TParser::applyLine(const QString& rawLine)
{
    const QString line = linetext::trimLeftControls(rawLine);
    // "#" marks a comment only as the first character after leading controls; a "#" later in a
    // line is ordinary text.
    if (line.isEmpty() || line[0] == u'#')
        return;
    if (line[0] == u'|') {
        // A "|" line before any TOKENS or STYLE key has no current number and is dropped.
        if (fCurrentNumber >= 0)
            Add(line.mid(1), fCurrentNumber, 0);
        return;
    }
    // Only the first "=" splits, so "TOKENS01=a=b" gives the key "TOKENS01" and the value "a=b"; a
    // line without "=" becomes a key with an empty value.
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        applyKey(line, QString());
    else
        applyKey(line.left(equals), line.mid(equals + 1));
}

void TParser::applyKey(const QString& key, const QString& value)
{
    // Keys are compared upper-cased but keep their blanks, so "CASE = YES" reaches storeInfo under
    // "CASE " with the value " YES" instead of setting case.
    const QString upper = key.toUpper();
    if (upper.startsWith(QLatin1String("TOKENS"))) {
        // IntOf gets the two characters after the keyword, "07" for "TOKENS07"; any further
        // characters of the key are not read.
        fCurrentNumber = IntOf(upper.mid(6, 2));
        if (!value.isEmpty())
            Add(value, fCurrentNumber, 0);
        else
            storeInfo(upper, value);
    } else if (upper.startsWith(QLatin1String("STYLE"))) {
        fCurrentNumber = IntOf(upper.mid(5, 2));
        if (!value.isEmpty())
            SetStyleText(fCurrentNumber, value);
    } else if (upper == QLatin1String("DESCRIPTION")) {
        FDescription = value;
    } else if (upper == QLatin1String("VERSION")) {
        FVersion = value;
    } else if (upper == QLatin1String("CASE")) {
        const QString answer = value.toUpper();
        // CASE=YES means case matters, so ignoring case is switched off; any other answer leaves
        // the setting as it was.
        if (answer == QLatin1String("YES"))
            setIgnoreCase(false);
        else if (answer == QLatin1String("NO"))
            setIgnoreCase(true);
    } else if (upper == QLatin1String("TYPE")) {
        const QString kind = value.toUpper();
        // TYPE marks the style of the current number; with no current number, or one past the
        // styles, StyleAt returns the shared default style, and that style gets the action.
        if (kind == QLatin1String("START"))
            StyleAt(fCurrentNumber).Action = TParserStyle::actStart;
        else if (kind == QLatin1String("BLOCK"))
            StyleAt(fCurrentNumber).Action = TParserStyle::actBlock;
    } else {
        storeInfo(upper, value);
    }
}

void TParser::storeInfo(const QString& key, const QString& value)
{
    // The first value wins; a repeat is reported only when an interaction is set, and it is
    // dropped either way.
    if (fInfo.contains(key)) {
        if (fInteraction)
            fInteraction->showError(
                QStringLiteral("Duplicate key ") + key + QStringLiteral(" in ") + FDescription);
        return;
    }
    fInfo.insert(key, value);
}

void TParser::InitTokens()
{
    // Both patterns get token value -1, which NextToken treats as keeping the start-of-statement
    // state.
    Add(QStringLiteral("[\\w]"), -1, 0);
    Add(QStringLiteral("[\\w][\\w]+"), -1, 0);
}

void TParser::InitStyles() { }

void TParser::Reset()
{
    // Clears the patterns through FreeTree and every style, then lets the virtual init hooks
    // rebuild them.
    FreeTree();
    FStyles.clear();
    InitTokens();
    InitStyles();
}

void TParser::AddStyle(const QString& Description, TColor ForeColor, TColor BackColor, TFontStyles Style)
{
    auto style = std::make_unique<TParserStyle>();
    style->Description = Description;
    style->ForeColor = ForeColor;
    style->BackColor = BackColor;
    style->Style = Style;
    FStyles.push_back(std::move(style));
}

void TParser::AddTokens(int TokValue, const QStringList& patterns)
{
    for (const QString& pattern : patterns)
        Add(pattern, TokValue, 0);
}

void TParser::SetStyleByName(
    const QString& Description, TColor ForeColor, TColor BackColor, TFontStyles Style)
{
    // Only the first style with that description changes; an unknown description changes nothing.
    if (TParserStyle* style = FindStyle(Description)) {
        style->ForeColor = ForeColor;
        style->BackColor = BackColor;
        style->Style = Style;
    }
}

void TParser::SetStyleByIndex(int Index, TColor ForeColor, TColor BackColor, TFontStyles Style)
{
    if (Index < 0 || Index >= styleCount())
        return;
    TParserStyle& style = *FStyles[Index];
    style.ForeColor = ForeColor;
    style.BackColor = BackColor;
    style.Style = Style;
}

void TParser::ensureStyle(int index)
{
    // With no styles yet, ensureStyle(5) adds Unknown1 to Unknown6; the counter is never reset,
    // not even by Reset, so later placeholders keep counting up.
    while (styleCount() <= index)
        AddStyle(QStringLiteral("Unknown") + QString::number(++fPlaceholderCount), clBlack, clWhite, {});
}

// "description,fore,back": empty fields keep the old value, further fields
// are ignored. Negative numbers name no style and change nothing.
void TParser::SetStyleText(int Index, const QString& text)
{
    if (Index < 0)
        return;
    ensureStyle(Index);
    TParserStyle& style = *FStyles[Index];
    const QStringList fields = text.split(u',');
    // fields.value gives an empty string past the end, so the text "Keyword" changes only the
    // description and ",red" only the foreground.
    if (!fields.value(0).isEmpty())
        style.Description = fields.value(0);
    // The colour name is lowered before the lookup, so "RED" and "red" name the same colour.
    if (!fields.value(1).isEmpty())
        style.ForeColor = ColourOf(fields.value(1).toLower());
    if (!fields.value(2).isEmpty())
        style.BackColor = ColourOf(fields.value(2).toLower());
}

TParserStyle& TParser::StyleAt(int index)
{
    if (index < 0 || index >= styleCount())
        return *FDefaultStyle;
    return *FStyles[index];
}

const TParserStyle& TParser::StyleAt(int index) const
{
    if (index < 0 || index >= styleCount())
        return *FDefaultStyle;
    return *FStyles[index];
}

TParserStyle* TParser::FindStyle(const QString& Description)
{
    for (auto& style : FStyles)
        if (style->Description == Description)
            return style.get();
    return nullptr;
}

bool TParser::NextToken(int& TokType, QString& Value, const TParserStyle*& Style, TLexState& state) const
{
    int tokClass = 0;
    // The log sees every call, including the last one, which finds no token.
    const bool found = Next(TokType, tokClass, Value, state);
    if (FLogEvent)
        logToken(TokType, Value);
    if (!found)
        return false;
    // Whitespace (-1) leaves SOL as it was, so leading blanks do not end the start of a statement.
    if (TokType != -1)
        state.SOL = false;
    // Negative or unstyled classes get the default style, so Style is never null after a true
    // return.
    Style = TokType >= 0 && TokType < styleCount() ? FStyles[TokType].get() : FDefaultStyle.get();
    // START and BLOCK are applied after SOL was cleared, so such a token both ends the old
    // statement and opens a new one for the next token.
    if (Style->Action == TParserStyle::actStart || Style->Action == TParserStyle::actBlock)
        state.SOL = true;
    return true;
}

void TParser::logToken(int TokType, const QString& Value) const
{
    FLogEvent(QStringLiteral("Type ") + QString::number(TokType) + QStringLiteral(" [") + Value + u']');
}
