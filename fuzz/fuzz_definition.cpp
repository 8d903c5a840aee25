// Feeds arbitrary bytes to the definition-file reader (as the registry reads
// a file: 8-bit text), then tokenises the file's own lines with the result.
#include "definitionerror.h"
#include "parser.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    TParser parser;
    parser.InitTokens();
    try {
        parser.LoadFromText(text);
    } catch (const TDefinitionError&) {
        return 0;  // a bad colour: the registry reports it
    }
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        TLexState state;
        state.setText(line);
        int type = 0;
        QString value;
        const TParserStyle* style = nullptr;
        while (parser.NextToken(type, value, style, state)) {
            if (value.isEmpty() || state.Ptr > state.Size)
                __builtin_trap();
        }
    }
    return 0;
}
