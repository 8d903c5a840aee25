/*
 * Builds the language registry from definition files. load lists a folder's "*.txt" files and
 * hands each to loadFile, which shows any failure to the user through the interaction and lets the
 * caller go on. loadLanguageFile reads one file with a fresh parser and turns conversion and
 * definition errors into one message naming the file. registerLanguage then picks the language
 * class from the FAMILY key, copies the optional GROUP, BUILD, PUBLISH, INDENT and FIRSTINDENT
 * settings onto it, gives it the parser and files it under its description.
 */
#include "languagefactory.h"

#include "basiclanguage.h"
#include "conversionerror.h"
#include "customlanguage.h"
#include "definitionerror.h"
#include "interaction.h"
#include "localfiles.h"
#include "paralanguage.h"
#include "parser.h"
#include "pellorylanguage.h"
#include "proclanguage.h"

#include <QFileInfo>

namespace {

// The kind comes from the row whose name equals the upper-cased family exactly; a family not in
// the table leaves elNone. Only BASIC, PROC, PARAGRAPH and PELLORY get their own class: INSTALLER,
// WEB, XML, PASCAL and unknown families all get a plain TCustomLanguage, still tagged with their
// kind.
std::unique_ptr<TCustomLanguage> makeLanguage(const QString& family, TEditorFamily& kind)
{
    struct Row {
        const char* name;
        TEditorFamily kind;
    };
    static const Row rows[]
        = { { "BASIC", elBasic }, { "PROC", elPROC }, { "PARAGRAPH", elParagraph }, { "PELLORY", elPellory },
              { "INSTALLER", elInstaller }, { "WEB", elWeb }, { "XML", elXML }, { "PASCAL", elPascal } };
    kind = elNone;
    for (const Row& row : rows)
        if (family == QLatin1String(row.name))
            kind = row.kind;
    switch (kind) {
    case elBasic:
        return std::make_unique<TBasicLanguage>();
    case elPROC:
        return std::make_unique<TPROCLanguage>();
    case elParagraph:
        return std::make_unique<TParaLanguage>();
    case elPellory:
        return std::make_unique<TPELLORYLanguage>();
    default:
        return std::make_unique<TCustomLanguage>();
    }
}

// The decimal digits of the value taken together; -1 when the value is
// marked negative ("-", "<", "DB", "db") or too large to be a column count.
int indentNumber(const QString& value)
{
    // Every digit is joined, wherever it stands: "4" gives 4, "col 12" gives 12, "1 2" gives 12,
    // "-4" gives -1. A value without digits gives 0, which the callers treat as not set.
    if (value.contains(u'-') || value.contains(u'<') || value.contains(QLatin1String("DB"))
        || value.contains(QLatin1String("db")))
        return -1;
    int number = 0;
    for (QChar c : value) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            continue;
        number = number * 10 + (c.unicode() - u'0');
        // Checked after each digit, so "1000" fails at its fourth digit and a long run of digits
        // cannot overflow.
        if (number > 999)
            return -1;
    }
    return number;
}

} // namespace

TLanguageFactory::TLanguageFactory(IInteraction& interaction)
    : fInteraction(interaction)
{
}

TLanguageFactory::~TLanguageFactory() = default;

bool TLanguageFactory::load(const QString& path)
{
    QStringList names;
    if (!ListFiles(path, QStringLiteral("*.txt"), names))
        return false;
    bool loadedAll = true;
    for (const QString& name : names)
        loadedAll = loadFile(JoinPath(path, name)) && loadedAll;
    return loadedAll;
}

bool TLanguageFactory::loadFile(const QString& fileName)
{
    QString problem;
    if (loadLanguageFile(fileName, problem))
        return true;
    fInteraction.showError(problem);
    return false;
}

bool TLanguageFactory::loadLanguageFile(const QString& fileName, QString& problem)
{
    // The absolute path is both the file read and the syntax path stored, so messages and the
    // language name the same file.
    const QString fullPath = QFileInfo(fileName).absoluteFilePath();
    auto parser = std::make_unique<TParser>();
    parser->setInteraction(&fInteraction);
    parser->InitTokens();
    QString reason;
    try {
        // A file that cannot be read is never registered, and the message carries the parser's
        // reason.
        if (!parser->LoadFromFile(fullPath, &reason)) {
            problem = QStringLiteral("The language definition file could not be read: ") + reason;
            return false;
        }
        // registerLanguage can throw TDefinitionError for a missing FAMILY; it is caught below,
        // like the errors LoadFromFile throws. Exceptions of any other type pass on to the caller.
        registerLanguage(fullPath, std::move(parser));
        return true;
    } catch (const TConversionError& error) {
        reason = error.message();
    } catch (const TDefinitionError& error) {
        reason = error.message();
    }
    problem = QStringLiteral("The language definition file ") + fullPath
        + QStringLiteral(" could not be loaded: ") + reason;
    return false;
}

void TLanguageFactory::registerLanguage(const QString& fullPath, std::unique_ptr<TParser> parser)
{
    const auto familyKey = parser->Info().constFind(QStringLiteral("FAMILY"));
    if (familyKey == parser->Info().constEnd())
        throw TDefinitionError(QStringLiteral("Item not found"));
    TEditorFamily family = elNone;
    auto language = makeLanguage(familyKey->toUpper(), family);
    language->setSyntaxPath(fullPath);
    language->setLanguageName(parser->Description());
    language->setFamily(family);
    const QHash<QString, QString>& info = parser->Info();
    if (info.contains(QStringLiteral("GROUP")))
        language->setFamilyGroup(info.value(QStringLiteral("GROUP")));
    if (info.contains(QStringLiteral("BUILD")))
        language->setDefaultBuild(info.value(QStringLiteral("BUILD")));
    if (info.contains(QStringLiteral("PUBLISH")))
        language->setDefaultCatalog(info.value(QStringLiteral("PUBLISH")));
    // A result of 0 or -1 keeps the language's own width: INDENT "3" sets 3, while "DB" or "-2"
    // changes nothing.
    if (info.contains(QStringLiteral("INDENT")) && indentNumber(info.value(QStringLiteral("INDENT"))) > 0)
        language->setIndentWidth(indentNumber(info.value(QStringLiteral("INDENT"))));
    if (info.contains(QStringLiteral("FIRSTINDENT"))
        && indentNumber(info.value(QStringLiteral("FIRSTINDENT"))) > 0)
        language->setFirstIndent(indentNumber(info.value(QStringLiteral("FIRSTINDENT"))));
    // The parser is handed over last, because its Description and Info are read above and `info`
    // refers into it.
    language->setParser(std::move(parser));
    // try_emplace keeps the language registered first under a name; a later file with the same
    // description is dropped, along with its parser, when `language` goes out of scope.
    FLanguages.try_emplace(language->LanguageName(), std::move(language));
}

TCustomLanguage* TLanguageFactory::languageByName(const QString& languageName) const
{
    const auto found = FLanguages.find(languageName);
    // The name must match exactly in case, since std::map compares QString keys as they are.
    return found == FLanguages.end() ? nullptr : found->second.get();
}

void TLanguageFactory::languageNames(QStringList& list) const
{
    list.clear();
    // The names come out in the map's key order, that is sorted by QString comparison.
    for (const auto& entry : FLanguages)
        list << entry.first;
}
