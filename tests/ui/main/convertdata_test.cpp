// Convert Data: the server's input conversion where the family has one, the
// program's own where the family answers nothing (as OpenQM always does).
#include "inputconvdialog.h"
#include "recordinginteraction.h"
#include "scriptedsession.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

namespace {

// A family that converts on the server: every answer is "SERVER".
class ConvertingSession : public ScriptedSession {
public:
    // Gives "SERVER" for any value and any code, so a result that reads "SERVER" can only have
    // come from this session's conversion.
    QString IConv(const QString&, const QString&) override { return "SERVER"; }
};

// One parameterised case: its test name, the value typed, the conversion code, and the text the
// result label should show.
struct ConvertCase {
    const char* name;
    const char* value;
    const char* code;
    const char* result; // empty: no valid conversion
};

class ConvertDataTest : public ::testing::TestWithParam<ConvertCase> {
protected:
    // Collects the errors the dialog reports. Each parameter gets a fresh fixture, so the list
    // starts empty for every case.
    RecordingInteraction ui;
};

TEST_P(ConvertDataTest, AFamilyWithoutConversionsUsesTheProgramsOwn)
{
    const ConvertCase& c = GetParam();
    ScriptedSession silent; // answers every conversion with nothing
    TfInputConv dialog(ui);
    // With a session that gives nothing back, convert() falls back to the program's own
    // conversion, and the label shows that result.
    dialog.setSession(&silent);
    dialog.Edit1->setText(c.value);
    dialog.Edit2->setText(c.code);
    dialog.convert();
    EXPECT_EQ(dialog.lblResult->text(), QString(c.result));
    // A case counts as valid when its expected result is non-empty. An invalid case must fail
    // checkResult() and report exactly one error.
    const bool valid = !QString(c.result).isEmpty();
    EXPECT_EQ(dialog.checkResult(), valid);
    EXPECT_EQ(ui.errors, valid ? QStringList() : QStringList { "Please supply a valid conversion" });
}

// Worked numbers: "12.34" under MD2 becomes "1234", with two implied decimals. "13:30" under MT
// and "01:30PM" under MTH both become "48600", which is 13.5 × 3600 seconds.
INSTANTIATE_TEST_SUITE_P(Codes, ConvertDataTest,
    ::testing::Values(ConvertCase { "DateNamed", "1 JAN 2016", "D", "17533" },
        ConvertCase { "DateEuropean", "31/12/1967", "DE/", "0" },
        ConvertCase { "DateUs", "12-31-1968", "D4-", "366" }, ConvertCase { "Time", "13:30", "MT", "48600" },
        ConvertCase { "TimeTwelveHour", "01:30PM", "MTH", "48600" },
        ConvertCase { "MaskedDecimal", "12.34", "MD2", "1234" },
        ConvertCase { "MaskedDecimalGrouped", "1,234.56", "MD2", "123456" },
        ConvertCase { "MaskedRight", "-5", "MR1", "-50" }, ConvertCase { "CaseUpper", "abc", "MCU", "ABC" },
        ConvertCase { "CaseTitle", "new york", "MCT", "New York" },
        ConvertCase { "NotADate", "someday", "D", "" }, ConvertCase { "NotANumber", "12a", "MD2", "" },
        ConvertCase { "UnknownCode", "abc", "XYZ", "" }),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

TEST(ConvertData, TheServersConversionWinsWhereTheFamilyHasOne)
{
    RecordingInteraction ui;
    ConvertingSession server;
    TfInputConv dialog(ui);
    dialog.setSession(&server);
    dialog.Edit1->setText("1 JAN 2016");
    dialog.Edit2->setText("D");
    // The program's own answer for these inputs would be "17533". Here the session's "SERVER"
    // replaces it.
    dialog.convert();
    EXPECT_EQ(dialog.lblResult->text(), "SERVER");
}

TEST(ConvertData, ToExternalGivesTheDisplayForm)
{
    RecordingInteraction ui;
    ConvertingSession server; // its input conversion must not be used this way
    TfInputConv dialog(ui);
    dialog.setSession(&server);
    // In this direction the session's input conversion is not consulted, so each result is the
    // program's own output form. The unknown code "XYZ" leaves the label empty.
    dialog.setDirection(TfInputConv::ToExternal);
    struct {
        const char* value;
        const char* code;
        const char* result;
    } cases[] = { { "123456", "MD2,", "1,234.56" }, { "17533", "D4/", "01/01/2016" }, { "48600", "MTH", "01:30PM" },
        { "abc", "XYZ", "" } };
    // One dialog is reused across every case, and SCOPED_TRACE labels each failure with its code.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        dialog.Edit1->setText(c.value);
        dialog.Edit2->setText(c.code);
        dialog.convert();
        EXPECT_EQ(dialog.lblResult->text(), QString(c.result));
    }
}

} // namespace
