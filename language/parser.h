#pragma once

#include "lex.h"
#include "parserstyle.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class IInteraction;
class QIODevice;

// A lexer loaded from a language definition file, with the styles of its
// token classes and the file's other keys.
//
// File format (8-bit text, lines ending CR LF or LF):
//   leading blanks and control characters of a line are dropped;
//   empty lines and lines starting with "#" are skipped;
//   "|pattern" adds one more pattern for the current token number;
//   KEY=value otherwise (the key is case-insensitive, the value is kept as
//   written, blanks around "=" included):
//     TOKENSnn=pattern   token class nn gets the pattern (current number nn)
//     STYLEnn=desc,fore,back   the look of class nn (current number nn)
//     DESCRIPTION, VERSION, CASE=YES|NO, TYPE=START|BLOCK
//     anything else is kept in Info under the upper-case key; a key given
//     twice keeps its first value and the user is told "Duplicate key ..."
// A style colour that is no colour name raises TDefinitionError naming the
// line and its text.
class TParser : public TLex {
public:
    using TLogEvent = std::function<void(const QString&)>;

    TParser();
    ~TParser() override;

    // False when the name is empty or the file cannot be read (also when it
    // is no regular file or too large), with the reason naming the file in
    // `error`.
    bool LoadFromFile(const QString& Filename, QString* error = nullptr);
    bool LoadFromStream(QIODevice& AStream);
    bool LoadFromText(const QString& Text);

    virtual void InitTokens();
    virtual void InitStyles();
    void Reset();

    void AddStyle(const QString& Description, TColor ForeColor, TColor BackColor, TFontStyles Style);
    void AddTokens(int TokValue, const QStringList& patterns);
    void SetStyleByName(const QString& Description, TColor ForeColor, TColor BackColor, TFontStyles Style);
    void SetStyleByIndex(int Index, TColor ForeColor, TColor BackColor, TFontStyles Style);
    void SetStyleText(int Index, const QString& text);
    TParserStyle& StyleAt(int index);
    const TParserStyle& StyleAt(int index) const;
    TParserStyle* FindStyle(const QString& Description);
    int styleCount() const { return int(FStyles.size()); }

    // The tokenising call of every user: the next token, its text and the
    // style of its class. Whitespace (value -1) keeps the start-of-statement
    // state, any other token ends it, and a token whose style is marked START
    // or BLOCK starts a new statement.
    virtual bool NextToken(int& TokType, QString& Value, const TParserStyle*& Style, TLexState& state) const;

    const QString& Description() const { return FDescription; }
    const QString& Version() const { return FVersion; }
    const QHash<QString, QString>& Info() const { return fInfo; }

    void setOnLog(TLogEvent event) { FLogEvent = std::move(event); }
    // Where "Duplicate key" messages go; none drops them.
    void setInteraction(IInteraction* interaction) { fInteraction = interaction; }

private:
    QString FDescription = QStringLiteral("Generic Parser");
    QString FVersion = QStringLiteral("0.0");
    QHash<QString, QString> fInfo;
    std::vector<std::unique_ptr<TParserStyle>> FStyles;
    std::unique_ptr<TParserStyle> FDefaultStyle;
    TLogEvent FLogEvent;
    IInteraction* fInteraction = nullptr;
    int fCurrentNumber = -1;
    int fPlaceholderCount = 0;

    void applyLine(const QString& line);
    void applyKey(const QString& key, const QString& value);
    void storeInfo(const QString& key, const QString& value);
    void ensureStyle(int index);
    // Kept out of NextToken so that the call without a log stays light.
    void logToken(int TokType, const QString& Value) const;
};
