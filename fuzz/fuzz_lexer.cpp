// Feeds arbitrary lines (as UTF-16, so characters above 255 occur) to the
// shipped "UniVerse Basic" lexer, and to a lexer built from patterns taken
// from the input itself.
#include "customlanguage.h"
#include "interaction.h"
#include "languagefactory.h"
#include "parser.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

class SilentInteraction : public IInteraction {
public:
    void showMessage(const QString&) override {}
    Answer askQuestion(const QString&, Buttons) override { return Answer::Ok; }
    bool inputQuery(const QString&, const QString&, QString&) override { return false; }
    bool showPrompts(const QList<TPromptEntry*>&, QStringList&) override { return false; }
};

const TParser* shippedParser()
{
    static SilentInteraction interaction;
    static TLanguageFactory factory(interaction);
    static const TParser* parser = [] {
        factory.load(QStringLiteral(TORVANE_SOURCE_DIR) + QStringLiteral("/syntax"));
        const TCustomLanguage* language = factory.languageByName(QStringLiteral("UniVerse Basic"));
        return language ? language->Parser() : nullptr;
    }();
    return parser;
}

void tokeniseAll(const TParser& parser, const QString& line)
{
    TLexState state;
    state.setText(line);
    int type = 0;
    QString value;
    const TParserStyle* style = nullptr;
    int guard = 0;
    while (parser.NextToken(type, value, style, state)) {
        if (value.isEmpty() || state.Ptr > state.Size || ++guard > line.size() + 1)
            __builtin_trap();  // every token consumes text, never past the end
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const TParser* parser = shippedParser())
        tokeniseAll(*parser, text);
    // First line: patterns separated by TAB; the rest: text to tokenise.
    const qsizetype cut = text.indexOf(u'\n');
    TParser own;
    own.InitTokens();
    int value = 0;
    for (const QString& pattern : text.left(cut < 0 ? text.size() : cut).split(u'\t'))
        own.Add(pattern, value++ % 5, 0);
    if (cut >= 0)
        tokeniseAll(own, text.mid(cut + 1));
    return 0;
}
