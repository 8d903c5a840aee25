/*
 * Tests turning a server's prompt definitions into TPromptEntry values, choosing a control for
 * each prompt, and checking what the user typed when Ok is pressed. ParsePromptDefinitions makes
 * one prompt per value of field one and takes its caption, mandatory flag, hint, data type and
 * list from the same value position in later fields; JoinPromptAnswers builds the reply as names
 * then answers. validatePrompts checks the answers in prompt order against data type and mandatory
 * flag, reports the first failure through a RecordingInteraction, and fills values only when every
 * prompt passes. AnswerDescriptionOnly answers a round without the dialog when a description is
 * all it asks for.
 */
#include "promptcheck.h"
#include "promptcontrols.h"
#include "promptdefinitions.h"

#include "promptentry.h"
#include "recordinginteraction.h"
#include "scriptedsession.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Field three holds '1', 'yes' and empty for the three prompts: both '1' and 'yes' count as
// mandatory and the empty value does not. REASON's empty data type reads as 0 and its missing hint
// as empty.
TEST(PromptDefinitions, OnePromptPerValueOfFieldOne)
{
    const QList<TPromptEntry> prompts
        = ParsePromptDefinitions(marks("VER]REASON]OK^Version]Reason]Confirm^1]yes]^Pick one^1]]5^A,B]"));
    ASSERT_EQ(prompts.size(), 3);
    EXPECT_EQ(prompts[0].PromptName, "VER");
    EXPECT_EQ(prompts[0].PromptText, "Version");
    EXPECT_TRUE(prompts[0].Mandatory);
    EXPECT_EQ(prompts[0].Hint, "Pick one");
    EXPECT_EQ(prompts[0].DataType, 1);
    EXPECT_EQ(prompts[0].List, "A,B");
    EXPECT_TRUE(prompts[1].Mandatory);
    EXPECT_EQ(prompts[1].DataType, 0);
    EXPECT_EQ(prompts[1].Hint, "");
    EXPECT_FALSE(prompts[2].Mandatory);
    EXPECT_EQ(prompts[2].DataType, 5);
}

// No prompts come from empty text, nor from an empty field one even when later fields hold text.
TEST(PromptDefinitions, EmptyDefinitionsGiveNoPrompts)
{
    EXPECT_TRUE(ParsePromptDefinitions("").isEmpty());
    EXPECT_TRUE(ParsePromptDefinitions(marks("^Text")).isEmpty());
}

TEST(PromptDefinitions, AnswersJoinNamesAndValues)
{
    QList<TPromptEntry> prompts(2);
    prompts[0].PromptName = "A";
    prompts[1].PromptName = "B";
    // Names go in field one and answers in field two, value by value; a short answer list is
    // padded with empty values.
    EXPECT_EQ(JoinPromptAnswers(prompts, { "1", "x" }), marks("A]B^1]x"));
    EXPECT_EQ(JoinPromptAnswers(prompts, { "1" }), marks("A]B^1]")); // one value per prompt, always
}

// A round that asks only for a description is answered without the dialog;
// any other mandatory prompt means the user must be asked.
TEST(PromptDefinitions, OnlyADescriptionIsAnsweredUnasked)
{
    // Builds a TPromptEntry from name, caption, mandatory flag, data type and an optional choice
    // list.
    const auto prompt
        = [](const char* name, const char* text, bool mandatory, int type, const char* list = "") {
              TPromptEntry entry;
              entry.PromptName = name;
              entry.PromptText = text;
              entry.Mandatory = mandatory;
              entry.DataType = type;
              entry.List = list;
              return entry;
          };
    // Either the name DESCRIPTION or a caption like 'Describe this change' marks the description.
    // When answered, values holds one entry per prompt: the given text for the description, empty
    // for optional text, '0' for an optional checkbox (type 5), empty for a type-6 label even when
    // mandatory. A mandatory ticket, a description of type 3 or one with a list returns false and
    // leaves values untouched; no prompts returns true with values emptied.
    const struct {
        const char* name;
        QList<TPromptEntry> prompts;
        bool answered;
        QStringList values;
    } cases[] = {
        { "DescriptionByName", { prompt("DESCRIPTION", "What changed", true, 0) }, true, { "auto" } },
        { "DescriptionByText", { prompt("NOTE", "Describe this change", true, 0) }, true, { "auto" } },
        { "OptionalOnesStayEmpty",
            { prompt("DESCRIPTION", "Describe", true, 0), prompt("TICKET", "Ticket", false, 1),
                prompt("URGENT", "Urgent", false, 5), prompt("INFO", "Saved on the server", true, 6) },
            true, { "auto", "", "0", "" } },
        { "AMandatoryTicketIsAsked",
            { prompt("DESCRIPTION", "Describe", true, 0), prompt("TICKET", "Ticket", true, 0) }, false,
            { "untouched" } },
        { "AMandatoryDatedDescriptionIsAsked", { prompt("DESCRIPTION", "Describe", true, 3) }, false,
            { "untouched" } },
        { "AChoiceIsAsked", { prompt("DESCRIPTION", "Describe", true, 0, "Fix,Feature") }, false,
            { "untouched" } },
        { "NoPromptsNeedNoAnswers", {}, true, {} },
    };
    for (const auto& c : cases) {
        QStringList values { "untouched" };
        EXPECT_EQ(AnswerDescriptionOnly(c.prompts, "auto", values), c.answered) << c.name;
        EXPECT_EQ(values, c.values) << c.name;
    }
}

TEST(PromptControls, ControlFollowsTypeAndList)
{
    struct Row {
        int dataType;
        const char* list;
        TPromptControl control;
    };
    // Types 0 and 1 without a list give text boxes; type 3 with a list gives a choice, type 5 a
    // checkbox and type 6 a label.
    const Row rows[] = { { 0, "", pcTextBox }, { 1, "", pcTextBox }, { 3, "Yes,No,Maybe", pcChoice },
        { 5, "A,B", pcCheckBox }, { 6, "A,B", pcLabelOnly } };
    for (const Row& row : rows) {
        TPromptEntry prompt;
        prompt.DataType = row.dataType;
        prompt.List = row.list;
        EXPECT_EQ(PromptControlOf(prompt), row.control) << row.dataType << " " << row.list;
    }
}

TEST(PromptControls, ChoicesSplitOnCommas)
{
    TPromptEntry prompt;
    // An empty List gives no choices; otherwise List splits on commas, keeping order.
    EXPECT_TRUE(PromptChoices(prompt).isEmpty());
    prompt.List = "Yes,No,Maybe";
    EXPECT_EQ(PromptChoices(prompt), QStringList({ "Yes", "No", "Maybe" }));
}

// A typed answer that is none of the choices is still accepted.
TEST(PromptControls, TypedTextBesideChoicesPasses)
{
    TPromptEntry prompt;
    prompt.PromptName = "ANSWER";
    prompt.List = "Yes,No,Maybe";
    RecordingInteraction ui;
    QStringList values;
    // values receives the typed text unchanged.
    EXPECT_TRUE(validatePrompts({ &prompt }, { "Perhaps" }, ui, values));
    EXPECT_EQ(values, QStringList({ "Perhaps" }));
}

// ---- The checks of "&Ok" ----

struct CheckCase {
    // typed is the text as entered; message is the single message expected, and answer is what
    // values must hold when the check passes.
    const char* name;
    int dataType;
    bool mandatory;
    const char* typed;
    const char* message; // nullptr: passes
    const char* answer;
};

class PromptCheck : public ::testing::TestWithParam<CheckCase> {
protected:
    // Date checks follow the default locale: English/United Kingdom reads '01/01/2016' day first.
    // TearDown puts the C locale back so later tests do not inherit this one.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(PromptCheck, ChecksByDataType)
{
    const CheckCase& c = GetParam();
    TPromptEntry prompt;
    prompt.PromptName = "QTY";
    prompt.DataType = c.dataType;
    prompt.Mandatory = c.mandatory;
    RecordingInteraction ui;
    // Seeded so that a failed check can be seen to leave values as it was.
    QStringList values = { "untouched" };
    const bool passed = validatePrompts({ &prompt }, { QString::fromUtf8(c.typed) }, ui, values);
    if (c.message) {
        EXPECT_FALSE(passed);
        EXPECT_EQ(ui.messages, QStringList({ QString::fromUtf8(c.message) }));
        EXPECT_EQ(values, QStringList({ "untouched" }));
    } else {
        EXPECT_TRUE(passed);
        EXPECT_TRUE(ui.messages.isEmpty());
        EXPECT_EQ(values, QStringList({ QString::fromUtf8(c.answer) }));
    }
}

// Types used: 0 free text, 1 whole number with sign allowed, 2 number, 3 date, 4 time, 5 checkbox,
// 6 label. A mandatory checkbox still passes unticked as '0', a label answers empty whatever was
// typed, and type 9, used by no other row, is still refused when mandatory and empty. '25:99'
// fails as a time while '14:30:05' passes.
const CheckCase checkCases[] = {
    { "MandatoryWholeNumberEmpty", 1, true, "", "Please fill in \"QTY\": it cannot be left empty.", nullptr },
    { "WholeNumberWithLetters", 1, true, "12a", "QTY should be a whole number", nullptr },
    { "WholeNumber", 1, true, "12", nullptr, "12" },
    { "NegativeWholeNumber", 1, false, "-3", nullptr, "-3" },
    { "OptionalNumberEmpty", 2, false, "", nullptr, "" },
    { "Number", 2, false, "12.5", nullptr, "12.5" },
    { "NotANumber", 2, false, "1.2.3", "QTY should be a nummber", nullptr },
    { "DateWithMonthName", 3, false, "1 JAN 2016", nullptr, "1 JAN 2016" },
    { "DateInDayMonthYearLocale", 3, false, "01/01/2016", nullptr, "01/01/2016" },
    { "NotADate", 3, false, "31 FOO 2016x", "QTY should be a date", nullptr },
    { "Time", 4, false, "14:30", nullptr, "14:30" },
    { "TimeWithSeconds", 4, false, "14:30:05", nullptr, "14:30:05" },
    { "NotATime", 4, false, "25:99", "QTY should be a time", nullptr },
    { "CheckBoxTicked", 5, true, "1", nullptr, "1" },
    { "MandatoryCheckBoxUnticked", 5, true, "0", nullptr, "0" },
    { "LabelOnlyAnswersEmpty", 6, true, "ignored", nullptr, "" },
    { "FreeTextTakesAnything", 0, false, "anything at all", nullptr, "anything at all" },
    { "MandatoryFreeTextEmpty", 9, true, "", "Please fill in \"QTY\": it cannot be left empty.", nullptr },
};

// Messages name the field by the label the user sees; the internal name
// only stands in when the prompt has no label.
TEST(PromptCheckMessages, NameTheCaptionNotTheInternalName)
{
    struct Row {
        const char* caption;
        int dataType;
        const char* typed;
        const char* message;
    };
    // A trailing ':' on a caption is dropped from the message, as 'Quantity:' shows, and a caption
    // of only spaces counts as none, so the name DESCRIPTION is used.
    const Row rows[] = {
        { "Describe this change", 0, "", "Please fill in \"Describe this change\": it cannot be left empty." },
        { "Quantity:", 1, "x", "Quantity should be a whole number" },
        { "  ", 0, "", "Please fill in \"DESCRIPTION\": it cannot be left empty." },
    };
    for (const Row& row : rows) {
        TPromptEntry prompt;
        prompt.PromptName = "DESCRIPTION";
        prompt.PromptText = row.caption;
        prompt.DataType = row.dataType;
        prompt.Mandatory = true;
        RecordingInteraction ui;
        QStringList values;
        EXPECT_FALSE(validatePrompts({ &prompt }, { row.typed }, ui, values));
        EXPECT_EQ(ui.messages, QStringList({ row.message })) << row.caption;
    }
}

INSTANTIATE_TEST_SUITE_P(Types, PromptCheck, ::testing::ValuesIn(checkCases),
    [](const auto& info) { return std::string(info.param.name); });

class PromptDialogCheck : public ::testing::Test {
protected:
    PromptDialogCheck()
    {
        // Three mandatory prompts P1 to P3 of types 0, 6 and 1, so a label sits between free text
        // and a whole number.
        const int types[] = { 0, 6, 1 };
        for (int i = 0; i < 3; ++i) {
            entries[i].PromptName = QStringLiteral("P%1").arg(i + 1);
            entries[i].DataType = types[i];
            entries[i].Mandatory = true;
            prompts.append(&entries[i]);
        }
    }
    TPromptEntry entries[3];
    QList<TPromptEntry*> prompts;
    RecordingInteraction ui;
};

// A failed check leaves values empty; pressing Ok again with corrected text fills one answer per
// prompt.
TEST_F(PromptDialogCheck, SecondOkAfterFailureGivesOneAnswerPerPrompt)
{
    QStringList values;
    EXPECT_FALSE(validatePrompts(prompts, { "text", "", "x1" }, ui, values));
    EXPECT_EQ(ui.messages, QStringList({ "P3 should be a whole number" }));
    EXPECT_TRUE(values.isEmpty());
    EXPECT_TRUE(validatePrompts(prompts, { "text", "", "11" }, ui, values));
    EXPECT_EQ(values, QStringList({ "text", "", "11" }));
}

// The label's position still gets an empty answer, so answers stay aligned with prompts.
TEST_F(PromptDialogCheck, LabelPromptBetweenTextPromptsKeepsPositions)
{
    QStringList values;
    EXPECT_TRUE(validatePrompts(prompts, { "first", "label text", "3" }, ui, values));
    EXPECT_EQ(values, QStringList({ "first", "", "3" }));
}

// Checking stops at P1 being empty, so only one message is shown and P3's 'bad' is never reported.
TEST_F(PromptDialogCheck, StopsAtFirstFailure)
{
    QStringList values;
    EXPECT_FALSE(validatePrompts(prompts, { "", "", "bad" }, ui, values));
    EXPECT_EQ(ui.messages, QStringList({ "Please fill in \"P1\": it cannot be left empty." }));
}

} // namespace
