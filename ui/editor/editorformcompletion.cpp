// Word completion in the source editor: the words of the language, of the
// item and of the items it includes; file and item names where a statement
// names a file or an item; nothing in comments and strings.
#include "editorform.h"

#include "basicmemo.h"
#include "completion.h"
#include "completionwords.h"
#include "editoraids.h"
#include "editorservices.h"

namespace {

// Lists of names read from the server are read again after this long.
constexpr qint64 NameListLifeMs = 60000;

} // namespace

void TfEditorForm::setUpCompletion(TBasicMemo* memo)
{
    TEditorCompletion::attach(*memo, [this, memo] { return itemCompletionWords(*memo); });
}

QStringList TfEditorForm::itemCompletionWords(const TBasicMemo& memo)
{
    if (!fLanguage)
        return {};
    if (!fAids->language()) // not BASIC: the words of the text and its includes, read now
        return completionWords(*fLanguage, lines(), fFileName,
            [this](const QString& file, const QString& item) { return includedText(file, item); });
    const QString left = memo.lineText(memo.CurY()).left(memo.CurX());
    const TCompletionPlace place = completionPlace(*fLanguage, left);
    switch (place.kind) {
    case TCompletionPlace::Quiet:
        return {};
    case TCompletionPlace::Files:
        return serverNames(QString());
    case TCompletionPlace::FilesAndItems: {
        QStringList names = serverNames(QString());
        if (!fFileName.isEmpty())
            names << serverNames(fFileName);
        sortWords(names);
        return names;
    }
    case TCompletionPlace::Items:
        return place.fileName.isEmpty() && fFileName.isEmpty()
            ? QStringList()
            : serverNames(place.fileName.isEmpty() ? fFileName : place.fileName);
    case TCompletionPlace::Words:
        break;
    }
    return fAids->completionWords(fLocalPath.isEmpty());
}

// The account's files (an empty file name) or a file's items, as the
// explorer reads them, kept a minute.
QStringList TfEditorForm::serverNames(const QString& fileName)
{
    if (!fLocalPath.isEmpty())
        return {};
    const QString key = fileName.toUpper();
    const auto known = fServerNames.constFind(key);
    if (known != fServerNames.cend() && known->age.elapsed() < NameListLifeMs)
        return known->names;
    TNameList list;
    list.names = fileName.isEmpty() ? services().fileNames() : services().itemNames(fileName);
    sortWords(list.names);
    list.age.start();
    fServerNames.insert(key, list);
    return list.names;
}

// An included item is read from the server once for the life of the
// window; one that is not there is asked for again next time.
std::optional<QString> TfEditorForm::includedText(const QString& fileName, const QString& itemName)
{
    if (!fLocalPath.isEmpty() || fileName.isEmpty())
        return std::nullopt;
    const QString key = fileName + QChar(0xFE) + itemName;
    const auto known = fIncludedTexts.constFind(key);
    if (known != fIncludedTexts.cend())
        return *known;
    QString record;
    if (!services().readItemQuietly(fileName, itemName, record))
        return std::nullopt;
    fIncludedTexts.insert(key, record);
    return record;
}
