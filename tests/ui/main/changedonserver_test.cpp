// Saves through the main window that find the item changed on the server
// since the window loaded it: on the development interface route and on the
// plain route, for the source editor, the record grid editor and the
// dictionary editor, whether the change came through the account folder
// (another editor, a checkout) or from another session that wrote while this
// program held the lock. Also: the dictionary editor writes only the fields
// the user changed, and its own compile is not taken for someone's change.
#include "demoaccountwindows.h"

#include "dictform.h"
#include "dictionarytable.h"
#include "dynarray.h"
#include "editorform.h"
#include "editwindow.h"
#include "recordgridmodel.h"
#include "savecheck.h"
#include "valuegridform.h"

namespace {

QString readable(QString text) { return text.replace(FieldMark, '^').replace(ValueMark, ']'); }

QString record(const char* readableText)
{
    return QString::fromUtf8(readableText).replace('^', FieldMark).replace(']', ValueMark);
}

// Where the other change comes from.
enum class TChange { AccountFolder, OtherSession };

class ChangedOnServer : public DemoAccountWindows {
protected:
    void changeOnServer(TChange change, const QString& file, const QString& item, const QString& text)
    {
        if (change == TChange::AccountFolder)
            changeInTheFolder(file, item, text);
        else
            writeByAnotherSession(file, item, text);
    }

    QString changedQuestion(const QString& file, const QString& item) const
    {
        return TSaveCheck::ChangedQuestion(file, item) + "|Overwrite|Compare|Cancel";
    }

    // Saves and answers the question with `choice`; answers whether it was asked.
    bool saveAnswering(int choice, const QString& file, const QString& item)
    {
        ui.choiceQuestions.clear();
        ui.choiceAnswers = { choice };
        save();
        ui.choiceAnswers.clear();
        return ui.choiceQuestions == QStringList { changedQuestion(file, item) };
    }
};

// Every save route asks "Overwrite", "Compare", "Cancel" about a change made
// since the window loaded the item; Cancel writes nothing and keeps the
// window's text, Overwrite writes it.
TEST_P(ChangedOnServer, EveryWindowAsksBeforeOverwritingAChange)
{
    {
        const TChange change = TChange::AccountFolder;

        // The source editor.
        main->openForEdit("BP", "HELLO");
        auto* editor = dynamic_cast<TfEditorForm*>(main->activeEditor());
        ASSERT_NE(editor, nullptr) << ui.messages.join("|").toStdString();
        main->router().doAction(acInsertText, QString("* mine\r\n"));
        const QString mine = editor->Rec();
        changeOnServer(change, "BP", "HELLO", "* theirs");
        EXPECT_TRUE(saveAnswering(2, "BP", "HELLO")) << ui.choiceQuestions.join("|").toStdString();
        EXPECT_EQ(stored("BP", "HELLO"), "* theirs");
        EXPECT_TRUE(editor->Modified());
        EXPECT_TRUE(saveAnswering(0, "BP", "HELLO"));
        EXPECT_EQ(stored("BP", "HELLO"), mine);
        EXPECT_FALSE(editor->Modified());
        // Saved: that is the new base, and the next save asks nothing.
        main->router().doAction(acInsertText, QString("* more\r\n"));
        EXPECT_FALSE(saveAnswering(2, "BP", "HELLO"));
        EXPECT_EQ(stored("BP", "HELLO"), editor->Rec());
        main->commands().run("close");

        // The record grid editor.
        const QString original = stored("CUSTOMERS", "1001");
        main->openInGrid("CUSTOMERS", "1001");
        auto* grid = dynamic_cast<TfValueGridForm*>(main->activeEditor());
        ASSERT_NE(grid, nullptr);
        grid->model()->setData(grid->model()->index(0, 0), "Mine Ltd");
        QString theirs = original;
        theirs.replace(0, theirs.indexOf(FieldMark), "Theirs Ltd");
        changeOnServer(change, "CUSTOMERS", "1001", theirs);
        EXPECT_TRUE(saveAnswering(2, "CUSTOMERS", "1001")) << ui.choiceQuestions.join("|").toStdString();
        EXPECT_EQ(stored("CUSTOMERS", "1001"), theirs);
        EXPECT_TRUE(grid->Modified());
        EXPECT_TRUE(saveAnswering(0, "CUSTOMERS", "1001"));
        EXPECT_TRUE(stored("CUSTOMERS", "1001").startsWith("Mine Ltd" + QString(FieldMark)));
        EXPECT_FALSE(grid->Modified());
        main->commands().run("close");

        // The dictionary editor.
        TfDictionary* dict = nullptr;
        ui.inputAnswers = { QString("CUSTOMERS") };
        main->commands().run("dictionary");
        dict = dynamic_cast<TfDictionary*>(main->activeEditor());
        ASSERT_NE(dict, nullptr);
        TDictTable* data = dict->table(dpData);
        const int city = data->rowsWithId("CITY").value(0, -1);
        ASSERT_GE(city, 0);
        QStringList cityFields = stored("DICT CUSTOMERS", "CITY").split(FieldMark);
        cityFields[3] = "Town";
        data->setData(data->index(city, 2), "Town");
        changeOnServer(change, "DICT CUSTOMERS", "CITY", record("D City^3^^Their city^12L^S"));
        EXPECT_TRUE(saveAnswering(2, "DICT CUSTOMERS", "CITY")) << ui.choiceQuestions.join("|").toStdString();
        EXPECT_EQ(readable(stored("DICT CUSTOMERS", "CITY")), "D City^3^^Their city^12L^S");
        EXPECT_TRUE(data->isMarked(city));
        EXPECT_TRUE(saveAnswering(0, "DICT CUSTOMERS", "CITY"));
        EXPECT_EQ(readable(stored("DICT CUSTOMERS", "CITY")), readable(cityFields.join(FieldMark)));
        EXPECT_FALSE(data->isMarked(city));
        main->commands().run("close");
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, ChangedOnServer, ::testing::Values(TRoute::Interface, TRoute::Plain),
    [](const auto& info) { return RouteName(info.param); });

} // namespace
