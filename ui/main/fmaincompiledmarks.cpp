// Compiler messages of a run started by one window shown in the others.
#include "fmain.h"

#include "editorform.h"
#include "languagefactory.h"

namespace {

// The language whose patterns read a dictionary compiler's listing.
const QString DictionaryLanguage = QStringLiteral("Dictionary");

} // namespace

void TFMain::markCompiledDictionaryItems(const QString& dictFileName, const QString& listing)
{
    const TCustomLanguage* compiler = fLanguages ? fLanguages->languageByName(DictionaryLanguage) : nullptr;
    if (!compiler)
        return;
    for (IEditWindow* window : FEditors.items()) {
        auto* editor = dynamic_cast<TfEditorForm*>(window);
        if (editor && editor->FileName() == dictFileName)
            editor->showCompileMessages(compiler, listing);
    }
}
