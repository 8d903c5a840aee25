/*
 * Checks which language ItemLanguageName picks for an item from its file name and its record, and
 * that every language it can pick is shipped. The parameterised cases pass a file name, a record
 * written with "^" for field marks, and a fallback language; the second fixture loads the shipped
 * definitions and looks up each chosen name.
 */
#include "itemlanguage.h"

#include "customlanguage.h"
#include "dynarray.h"
#include "languagefactory.h"
#include "shippedlanguages.h"

#include <gtest/gtest.h>

namespace {

struct ItemCase {
    const char* name;
    const char* file;
    const char* record; // "^" is a field mark
    const char* language;
};

// Every "^" becomes FieldMark, so "PA^DATE" is a two-field record whose first field is "PA".
QString withMarks(const char* text) { return QString::fromUtf8(text).replace(u'^', FieldMark); }

class ItemLanguage : public ::testing::TestWithParam<ItemCase> { };

TEST_P(ItemLanguage, FitsTheItem)
{
    const ItemCase& c = GetParam();
    // "OpenQM Basic" is what the call returns when the item fits none of the other languages, as
    // with the BP program and the CUSTOMERS record.
    EXPECT_EQ(ItemLanguageName(c.file, withMarks(c.record), "OpenQM Basic"), c.language);
}

// The first word of the first field decides, regardless of case and surrounding spaces: PA and S
// give Paragraph, and PQ and PQN give PROC. Any other VOC item, even an empty one, is Data.
// "PAUSE" is not the word PA, so it falls back.
const ItemCase itemCases[] = {
    { "VocParagraph", "VOC", "PA Morning check^LIST CUSTOMERS", "Paragraph" },
    { "VocParagraphLowerCaseFile", "voc", "PA^DATE", "Paragraph" },
    { "VocSentence", "VOC", "S^LIST CUSTOMERS BY CITY", "Paragraph" },
    { "VocProc", "VOC", "PQ List customers^HLIST CUSTOMERS^P", "PROC" },
    { "VocProcN", "VOC", "PQN^HLIST^P", "PROC" },
    { "VocMenu", "VOC", "M Main menu^Title", "Data" },
    { "VocFilePointer", "VOC", "F^BP^BP.DIC", "Data" },
    { "VocVerb", "VOC", "V^CMD^BASIC", "Data" },
    { "VocEmptyItem", "VOC", "", "Data" },
    { "PickMasterDictionaryProc", "MD", "PQ^HLIST^P", "PROC" },
    { "ParagraphKeptInBP", "BP", "PA^LIST CUSTOMERS", "Paragraph" },
    { "ProcKeptInBP", "BP", " pq ^HLIST", "PROC" },
    { "ProgramInBP", "BP", "* a program^CRT 'hi'^END", "OpenQM Basic" },
    { "ProgramStartingWithPAWord", "BP", "PAUSE^END", "OpenQM Basic" },
    { "DataRecordElsewhere", "CUSTOMERS", "Smith^London", "OpenQM Basic" },
};

INSTANTIATE_TEST_SUITE_P(Items, ItemLanguage, ::testing::ValuesIn(itemCases),
    [](const auto& info) { return std::string(info.param.name); });

// Every language that ItemLanguageName hands out is shipped, and none of
// them builds or catalogs.
class ChosenLanguages : public WithShippedLanguages<::testing::Test> { };

TEST_F(ChosenLanguages, AreShippedAndCompileNothing)
{
    ASSERT_TRUE(loaded);
    for (const QString& name : { ParagraphLanguageName, ProcLanguageName, DataLanguageName }) {
        const TCustomLanguage* language = factory->languageByName(name);
        ASSERT_NE(language, nullptr) << name.toStdString();
        EXPECT_TRUE(language->DefaultBuild().isEmpty()) << name.toStdString();
        EXPECT_TRUE(language->DefaultCatalog().isEmpty()) << name.toStdString();
    }
}

} // namespace
