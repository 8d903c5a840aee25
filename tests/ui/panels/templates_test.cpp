/*
 * Tests the new-item template dialog (TfNew), the prompts dialog (TfPrompts) and the free template
 * functions against a template folder that the fixture writes. Each dialog test builds a dialog
 * from the connected account's settings. The modal ShowNew and GetPrompts calls are driven by a
 * zero-delay QTimer: its lambda runs inside the dialog's event loop and must end that loop by
 * choosing, pressing OK or Cancel, or rejecting, or the test never returns. The grid is checked as
 * one heading row per sub-folder followed by that folder's template names, with the name in column
 * 2. Saving, listing, reading and name filling are tested as plain functions on the folder path.
 */
#include "newitemdialog.h"

#include "panelfixture.h"
#include "promptsdialog.h"
#include "settings.h"
#include "templatecatalog.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// A template folder with BASIC (two templates, one other file) and PROC
// (one template), an empty folder and a ".txt" file at the top.
class TemplatesTest : public ::testing::Test {
protected:
    // The folder is written before TemplatePath points at it, so every dialog in these tests reads
    // this layout. The grid test shows that only .txt files inside a sub-folder are offered:
    // notes.md, Top.txt and the Empty folder never appear.
    TemplatesTest()
    {
        // The CRLF and the trailing 0xE9 byte let the preview test check both the Latin-1 reading
        // and the line-end conversion.
        account.dir.write("Templates/BASIC/Main Program.txt", "PROGRAM\r\nEND\xE9");
        account.dir.write("Templates/BASIC/Subroutine.txt", "SUBROUTINE X\r\nRETURN");
        account.dir.write("Templates/BASIC/notes.md", "not a template");
        account.dir.write("Templates/PROC/Menu.txt", "PQ");
        account.dir.write("Templates/Top.txt", "not offered");
        account.dir.write("Templates/Empty/readme", "");
        account.manager().Settings().TemplatePath = account.dir.file("Templates");
    }

    // "# heading" or "name" per row.
    QStringList rows(const TfNew& dialog) const
    {
        QStringList texts;
        // Heading rows are read from column 0 and template rows from column 2, the same columns
        // the tests click.
        for (int row = 0; row < dialog.grid()->rowCount(); ++row)
            texts << (dialog.isHeadingRow(row) ? "# " + dialog.grid()->item(row, 0)->text()
                                               : dialog.grid()->item(row, 2)->text());
        return texts;
    }

    // Holds the settings that every dialog is built from and the temporary folder that holds the
    // templates.
    ConnectedManager account;
};

TEST_F(TemplatesTest, GridGroupsTheTemplatesOfEachSubFolder)
{
    TfNew dialog(account.manager().Settings());
    dialog.fillTemplates();
    // Empty holds no template and gets no heading, so the five rows are two headings and three
    // names.
    EXPECT_EQ(rows(dialog), QStringList({ "# BASIC", "Main Program", "Subroutine", "# PROC", "Menu" }));
}

TEST_F(TemplatesTest, MissingFolderGivesAnEmptyGrid)
{
    // A TemplatePath that names no existing folder must not fail; it only leaves the grid without
    // rows.
    account.manager().Settings().TemplatePath = account.dir.file("Nowhere");
    TfNew dialog(account.manager().Settings());
    dialog.fillTemplates();
    EXPECT_EQ(dialog.grid()->rowCount(), 0);
}

TEST_F(TemplatesTest, ClickPreviewsATemplateAndNotAHeading)
{
    TfNew dialog(account.manager().Settings());
    dialog.fillTemplates();
    // Row 0 is the BASIC heading, and clicking it leaves the preview empty. Row 1 is Main Program,
    // whose CRLF shows as a plain LF in the preview.
    dialog.cellClicked(0, 0);
    EXPECT_EQ(dialog.previewBox()->toPlainText(), "");
    dialog.cellClicked(1, 2);
    EXPECT_EQ(
        dialog.previewBox()->toPlainText(), QString::fromLatin1("PROGRAM\r\nEND\xE9").replace("\r\n", "\n"));
}

TEST_F(TemplatesTest, DoubleClickChoosesTemplateAndCategory)
{
    TfNew dialog(account.manager().Settings());
    // The timer fires once ShowNew has entered its loop. Double-clicking heading row 3 must not
    // close the dialog, so the row 4 double-click (Menu under PROC) is the one that ends it.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.cellDoubleClicked(3, 2); // the PROC heading: nothing
        dialog.cellDoubleClicked(4, 2);
    });
    QString name, category;
    ASSERT_TRUE(dialog.ShowNew(name, category));
    EXPECT_EQ(name, "Menu");
    EXPECT_EQ(category, "PROC");
    QString text;
    // The name and category that ShowNew hands out are enough for templateFilePath to find the
    // file again.
    ASSERT_TRUE(
        readTemplateText(templateFilePath(account.manager().Settings().TemplatePath, category, name), text));
    EXPECT_EQ(text, "PQ");
}

TEST_F(TemplatesTest, ClosingWithoutAChoiceAnswersFalse)
{
    TfNew dialog(account.manager().Settings());
    QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
    // The "kept" presets show that a rejected dialog leaves both outputs untouched.
    QString name = "kept", category = "kept";
    EXPECT_FALSE(dialog.ShowNew(name, category));
    EXPECT_EQ(name, "kept");
}

TEST_F(TemplatesTest, EnterAndOkChooseTheSelectedTemplateAndCancelChoosesNothing)
{
    struct Case {
        const char* name;
        int row; // the selected row; -1 for none
        std::function<void(TfNew&)> press;
        bool chosen;
        QString expected;
    };
    const auto enter = [](TfNew& d) { QTest::keyClick(d.grid(), Qt::Key_Return); };
    const auto ok = [](TfNew& d) { d.buttons()->button(QDialogButtonBox::Ok)->click(); };
    const auto cancel = [](TfNew& d) { d.buttons()->button(QDialogButtonBox::Cancel)->click(); };
    // Rows 2 and 4 are Subroutine and Menu; the cancel case selects Menu too, to show that Cancel
    // ignores the selection.
    const Case cases[] = {
        { "enter", 2, enter, true, "Subroutine" },
        { "ok", 4, ok, true, "Menu" },
        { "cancel", 4, cancel, false, "kept" },
    };
    for (const Case& c : cases) {
        TfNew dialog(account.manager().Settings());
        // If a press leaves the dialog open, the lambda rejects it, so ShowNew always returns and
        // the test can compare the result with c.chosen.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.grid()->setFocus();
            dialog.grid()->setCurrentCell(c.row, 2);
            c.press(dialog);
            // A heading or no selection leaves the dialog open: close it.
            if (dialog.isVisible())
                dialog.reject();
        });
        QString name = "kept", category;
        EXPECT_EQ(dialog.ShowNew(name, category), c.chosen) << c.name;
        EXPECT_EQ(name, c.expected) << c.name;
    }
    // Enter on a heading row chooses nothing and leaves the dialog open.
    TfNew dialog(account.manager().Settings());
    // Row 0 is a heading, so Return must leave the dialog visible; the lambda then rejects it, and
    // ShowNew answers false.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.grid()->setCurrentCell(0, 0);
        QTest::keyClick(dialog.grid(), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    QString name, category;
    EXPECT_FALSE(dialog.ShowNew(name, category));
}

TEST(PromptsDialogTest, OneRowAndOneAnswerPerPrompt)
{
    panelTestApp();
    TfPrompts dialog;
    QStringList answers;
    QTimer::singleShot(0, &dialog, [&] {
        ASSERT_EQ(dialog.editBoxes().size(), 3);
        dialog.editBoxes()[0]->setText("BP");
        dialog.editBoxes()[2]->setText("X");
        dialog.okButton()->click();
    });
    // Three prompts give three edit boxes. An untouched box answers an empty string, so answers
    // keeps one entry per prompt, in prompt order.
    ASSERT_TRUE(dialog.GetPrompts("Enter Prompts", { "file", "item", "var" }, answers));
    EXPECT_EQ(answers, QStringList({ "BP", "", "X" }));
    // Rows stand 10 pixels from the top and below one another; the dialog
    // grows with them.
    const QList<QLineEdit*> edits = dialog.editBoxes();
    // Worked layout: the first box's top is at 10 and its left at 150. Because QRect::bottom() is
    // top + height - 1, bottom() + 1 + 5 leaves a 5-pixel gap between rows. The dialog's height is
    // the last box's end plus 5 plus 70.
    EXPECT_EQ(edits[0]->geometry().top(), 10);
    EXPECT_EQ(edits[0]->geometry().left(), 150);
    EXPECT_EQ(edits[1]->geometry().top(), edits[0]->geometry().bottom() + 1 + 5);
    EXPECT_EQ(dialog.height(), edits[2]->geometry().bottom() + 1 + 5 + 70);
    // The window title stays "Prompts:" whatever text is passed as the first argument.
    EXPECT_EQ(dialog.windowTitle(), "Prompts:");
}

TEST(PromptsDialogTest, CancelAnswersFalse)
{
    panelTestApp();
    TfPrompts dialog;
    QStringList answers;
    // Clicking Cancel makes GetPrompts answer false; answers is not checked.
    QTimer::singleShot(0, &dialog, [&] { dialog.cancelButton()->click(); });
    EXPECT_FALSE(dialog.GetPrompts("Enter Prompts", { "x" }, answers));
}

} // namespace

namespace {

TEST_F(TemplatesTest, SavedTextBecomesATemplateOfItsCategory)
{
    const QString folder = account.dir.file("Templates");
    QString error;
    const QString text = QString("PROGRAM R\r\nEND") + QChar(0xE9);
    // The second call saves into a category folder that does not exist yet, and the listing then
    // shows it as a category of its own.
    ASSERT_TRUE(saveTemplateText(folder, "BASIC", "Report", text, error)) << error.toStdString();
    ASSERT_TRUE(saveTemplateText(folder, "New Kind", "First", "X", error)) << error.toStdString();
    QString read;
    ASSERT_TRUE(readTemplateText(templateFilePath(folder, "BASIC", "Report"), read));
    EXPECT_EQ(read, text);
    const QList<TTemplateCategory> categories = listTemplateCategories(folder);
    // BASIC, New Kind and PROC make three categories, because Empty holds no template. Report
    // sorts in between BASIC's two existing templates.
    ASSERT_EQ(categories.size(), 3);
    EXPECT_EQ(categories[0].templates, QStringList({ "Main Program", "Report", "Subroutine" }));
    EXPECT_EQ(categories[1].name, "New Kind");

    // Each refused row breaks one rule: an empty name, a name or category containing "..", a
    // category that starts with a dot, or text holding a character above 0xFF, unlike the 0xE9
    // accepted above.
    const struct {
        const char* category;
        const char* name;
        QString text;
    } refused[] = {
        { "BASIC", "", "X" },
        { "BASIC", "../Escape", "X" },
        { "..", "Up", "X" },
        { ".hidden", "T", "X" },
        { "BASIC", "Euro", QString("PRINT ") + QChar(0x20AC) },
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // The error is cleared for each row, so a non-empty error proves that this row set it.
        error.clear();
        EXPECT_FALSE(saveTemplateText(folder, r.category, r.name, r.text, error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(account.dir.file("Escape.txt")));
}

} // namespace

namespace {

TEST(TemplateText, TheNamePlaceholderAndTheLastLine)
{
    // Trailing empty lines are cut off, and so is the CRLF before them.
    EXPECT_EQ(newItemText("A\r\nB\r\n\r\n"), "A\r\nB");
    const struct {
        const char* text;
        const char* programName;
        const char* filled; // with the name X.Y
    } rows[] = {
        { "* About NAME\r\n      PROGRAM NAME\r\n      CRT 'NAME' : NAME.SIZE", "NAME",
            "* About X.Y\r\n      PROGRAM X.Y\r\n      CRT 'X.Y' : NAME.SIZE" },
        { "   subroutine NAME(A, B)", "NAME", "   subroutine X.Y(A, B)" },
        { "FUNCTION CUST.TOTAL(ID)\r\nNAME = 1", "CUST.TOTAL", "FUNCTION CUST.TOTAL(ID)\r\nNAME = 1" },
        { "* no program line\r\nCRT NAME", "", "* no program line\r\nCRT NAME" },
    };
    // The name is replaced only when the program line names NAME. The CUST.TOTAL row keeps both
    // its name and a later NAME, and a text with no program line stays as it is. NAME inside
    // quotes is replaced, but NAME.SIZE is not, and a lower-case "subroutine" line still counts.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(programNameOf(row.text), QString(row.programName));
        EXPECT_EQ(fillTemplateName(row.text, "X.Y"), QString(row.filled));
    }
    // A name is taken literally, backslashes and dollars included.
    EXPECT_EQ(fillTemplateName("PROGRAM NAME", "A\\1$0"), "PROGRAM A\\1$0");
}

} // namespace
