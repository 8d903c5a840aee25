// Word completion in the source editor: the words of the language, of the
// item and of the items it includes.
#include "editorform.h"

#include "basicmemo.h"
#include "completion.h"
#include "completionwords.h"
#include "editorservices.h"

void TfEditorForm::setUpCompletion(TBasicMemo* memo)
{
    TEditorCompletion::attach(*memo, [this] { return itemCompletionWords(); });
}

QStringList TfEditorForm::itemCompletionWords()
{
    if (!fLanguage)
        return {};
    return completionWords(*fLanguage, lines(), fFileName,
        [this](const QString& file, const QString& item) { return includedText(file, item); });
}

// An included item is read from the server once for the life of the window.
std::optional<QString> TfEditorForm::includedText(const QString& fileName, const QString& itemName)
{
    if (!fLocalPath.isEmpty() || fileName.isEmpty())
        return std::nullopt;
    const QString key = fileName + QChar(0xFE) + itemName;
    const auto known = fIncludedTexts.constFind(key);
    if (known != fIncludedTexts.cend())
        return *known;
    QString record;
    std::optional<QString> text;
    if (services().readItemQuietly(fileName, itemName, record))
        text = record;
    fIncludedTexts.insert(key, text);
    return text;
}
