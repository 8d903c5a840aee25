#include "compilemarks.h"

#include "compilemessages.h"
#include "customlanguage.h"
#include "parser.h"

#include <algorithm>

QList<TLineMessage> compileMarksFor(const TCustomLanguage* language, const QString& listing,
    const QString& fileName, const QString& itemName, int lineCount)
{
    QList<TLineMessage> marks;
    if (!language || !language->Parser() || lineCount <= 0)
        return marks;
    const TCompileMessageReader reader = TCompileMessageReader::fromInfo(language->Parser()->Info());
    for (const TCompileMessage& message : reader.read(listing, fileName, itemName)) {
        if (message.item != itemName || message.file != fileName)
            continue;
        const int line = message.line > 0 ? std::min(message.line, lineCount) - 1 : lineCount - 1;
        marks.append({ line, message.message, message.severity == TCompileSeverity::Warning });
    }
    return marks;
}
