// The dictionary editor and the record grid editor, driven through the main
// window's commands against the development server running in this process
// on a copy of the demo account.
#include "account.h"
#include "accountsettings.h"
#include "basicmemo.h"
#include "commandregistry.h"
#include "commandtable.h"
#include "demoserver.h"
#include "devmanager.h"
#include "devserver.h"
#include "dictform.h"
#include "dictframe.h"
#include "dictionarysaver.h"
#include "dictionarytable.h"
#include "directoryfile.h"
#include "dynarray.h"
#include "editordialogs.h"
#include "findinfo.h"
#include "fmain.h"
#include "outputpane.h"
#include "qmsession.h"
#include "recordgridmodel.h"
#include "recordinginteraction.h"
#include "tabgroups.h"
#include "userstore.h"
#include "valuegridform.h"
#include "workfolder.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>

#include <csignal>

namespace {

QString readable(QString text)
{
    return text.replace(QChar(0xFE), '^').replace(QChar(0xFD), ']').replace(QChar(0xFC), '\\');
}

// Prints to a PDF file.
struct PdfDialogs : IEditorDialogs {
    QString path;
    bool askItemName(bool, QString&, QString&) override { return false; }
    bool askSequence(bool, QString&, int&) override { return false; }
    bool askLocalPath(QString&) override { return false; }
    bool askPrinter(QPrinter& printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    }
};

class DataWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(server.start(error)) << error.toStdString();

        main = std::make_unique<TFMain>(&ui);
        auto session = std::make_unique<TQMSession>(QStringList { TORVANE_QMCLIENT_LIBRARY });
        ASSERT_TRUE(session->CreateSession()) << session->GetLastError().toStdString();
        ASSERT_TRUE(session->OpenConnection("127.0.0.1:" + QString::number(server.port()), "DEMO",
            DemoServer::kUser, DemoServer::kPassword, QString()))
            << session->GetLastError().toStdString();
        ASSERT_TRUE(main->connectWith(std::move(session))) << ui.messages.join("|").toStdString();
    }

    void TearDown() override
    {
        main.reset();
        server.stop();
    }

    QString stored(const QString& file, const QString& item)
    {
        QString record;
        devserver::Account::open(server.root(), "DEMO")->openFile(file)->read(item, record);
        return record;
    }

    QMap<QString, QString> dictionaryOnServer()
    {
        QMap<QString, QString> records;
        for (const QFileInfo& entry :
            QDir(server.root() + "/accounts/DEMO/CUSTOMERS.DIC").entryInfoList(QDir::Files))
            records.insert(entry.fileName(), stored("DICT CUSTOMERS", entry.fileName()));
        return records;
    }

    TfDictionary* openCustomersDictionary()
    {
        ui.inputAnswers = { QString("CUSTOMERS") };
        main->commands().run("dictionary");
        return dynamic_cast<TfDictionary*>(main->activeEditor());
    }

    TfValueGridForm* openInGrid(const QString& file, const QString& item)
    {
        main->askItemName = [file, item](QString& f, QString& i, bool) {
            f = file;
            i = item;
            return true;
        };
        main->commands().run("valueGrid");
        return dynamic_cast<TfValueGridForm*>(main->activeEditor());
    }

    static int rowOf(TDictTable* table, const QString& id) { return table->rowsWithId(id).value(0, -1); }

    // The text of the window's tab in the first tab group.
    QString tabOf(QWidget* window) const
    {
        QTabWidget* tabs = main->tabGroups().tabMain();
        return tabs->tabText(tabs->indexOf(window));
    }

    TestWorkFolder dir;
    RecordingInteraction ui;
    DemoServer server;
    std::unique_ptr<TFMain> main;
};

TEST_F(DataWindows, DictionaryChangeCaptionAddCalculatedItemAndSaveAll)
{
    const QMap<QString, QString> before = dictionaryOnServer();
    TfDictionary* dict = openCustomersDictionary();
    ASSERT_NE(dict, nullptr) << ui.messages.join("|").toStdString();
    EXPECT_EQ(dict->windowTitle(), "DICT CUSTOMERS");
    EXPECT_TRUE(main->commands().action("save")->isEnabled());
    EXPECT_TRUE(main->commands().action("build")->isEnabled());
    EXPECT_FALSE(main->commands().action("catalog")->isEnabled());
    TDictTable* data = dict->table(dpData);
    EXPECT_EQ(data->rowId(0), "@ID"); // sorted by id
    EXPECT_EQ(rowOf(dict->table(dpLegacy), "TNAME"), 1);
    EXPECT_EQ(rowOf(dict->table(dpPhrases), "SUMMARY"), 1);

    // A caption changed in the grid, an I-type item added through the panel.
    const int name = rowOf(data, "NAME");
    ASSERT_GE(name, 0);
    EXPECT_EQ(tabOf(dict), "DICT CUSTOMERS");
    data->setData(data->index(name, 2), "Customer");
    EXPECT_EQ(tabOf(dict), "DICT CUSTOMERS *"); // a marked row marks the tab
    TFrDict* panel = dict->panel();
    dict->pages()->setCurrentIndex(dpCalc);
    panel->New();
    EXPECT_EQ(panel->txtType->text(), "D"); // a new item says what it will be
    panel->txtName->setText("DOUBLE.BALANCE");
    panel->txtType->setText("I");
    panel->applyTypeLayout();
    panel->fMemo->setAllText("BALANCE * 2");
    panel->txtCaption->setText("Double");
    panel->txtFormat->setText("12R");
    ASSERT_TRUE(panel->Update()) << ui.messages.join("|").toStdString();
    const int added = rowOf(dict->table(dpCalc), "DOUBLE.BALANCE");
    ASSERT_GE(added, 0);
    EXPECT_TRUE(dict->table(dpCalc)->isMarked(added));
    EXPECT_EQ(dict->table(dpCalc)->rowCount(), 5); // the row that New added took the item

    ui.promptAnswers = { QStringList { "caption" }, QStringList { "new item" } };
    main->save();
    EXPECT_FALSE(dict->anyMarked()) << main->outputPane().toPlainText().toStdString();
    EXPECT_EQ(tabOf(dict), "DICT CUSTOMERS");

    // Only the caption of NAME changed; every other byte stays as stored.
    QMap<QString, QString> expected = before;
    expected["NAME"] = QString("D Customer name^1^^Customer^24L^S").replace('^', QChar(0xFE));
    expected["DOUBLE.BALANCE"] = QString("I ^BALANCE * 2^^Double^12R^S^").replace('^', QChar(0xFE));
    const QMap<QString, QString> after = dictionaryOnServer();
    EXPECT_EQ(after.keys(), expected.keys());
    for (const QString& id : expected.keys()) {
        const QString stored = after.value(id);
        // The compile wrote object code after the definition of each I-type.
        if (stored.contains(QString(QChar(0xFE)) + "OBJ1" + QChar(0xFE)))
            EXPECT_TRUE(SameDictionaryDefinition(stored, expected.value(id)))
                << readable(stored).toStdString();
        else
            EXPECT_EQ(readable(stored).toStdString(), readable(expected.value(id)).toStdString())
                << id.toStdString();
    }
    EXPECT_TRUE(after.value("DOUBLE.BALANCE").contains("OBJ1"));

    const QString output = main->outputPane().toPlainText();
    EXPECT_TRUE(output.contains("Saved DICT CUSTOMERS NAME")) << output.toStdString();
    EXPECT_TRUE(output.contains("Saved DICT CUSTOMERS DOUBLE.BALANCE"));
    EXPECT_TRUE(output.contains("Compiling DICT CUSTOMERS DOUBLE.BALANCE\nExpression checked, no errors"))
        << output.toStdString();
    EXPECT_FALSE(output.contains("Failed to save"));

    // The dictionary is open already: a second request opens nothing new.
    openCustomersDictionary();
    EXPECT_EQ(main->editors().count(), 1);
}

TEST_F(DataWindows, DictionaryBadInputLosesNothing)
{
    // A dictionary that cannot be opened: a message and no window.
    ui.inputAnswers = { QString("NO.SUCH.FILE") };
    main->commands().run("dictionary");
    EXPECT_EQ(ui.messages.value(0), "Cannot open DICT NO.SUCH.FILE");
    EXPECT_EQ(main->editors().count(), 0);

    TfDictionary* dict = openCustomersDictionary();
    ASSERT_NE(dict, nullptr);
    TDictTable* data = dict->table(dpData);

    // A field number that is no number stops the update; nothing is stored.
    ui.messages.clear();
    TFrDict* panel = dict->panel();
    panel->New();
    panel->txtName->setText("EXTRA");
    panel->txtType->setText("D");
    panel->applyTypeLayout();
    panel->txtFieldNo->setText("abc");
    panel->txtFormat->setText("10L");
    EXPECT_FALSE(panel->Update());
    EXPECT_EQ(ui.messages, QStringList { "'abc' is not a valid whole number" });
    EXPECT_FALSE(dict->dictionary().contains("EXTRA"));
    EXPECT_EQ(rowOf(data, "EXTRA"), -1);
    EXPECT_EQ(panel->txtFieldNo->text(), "abc");

    // A save that the server refuses: the mark and the typed text stay.
    const int city = rowOf(data, "CITY");
    data->setData(data->index(city, 2), "Town");
    const QString server = stored("DICT CUSTOMERS", "CITY");
    ui.promptAnswers = { std::nullopt }; // no description: the server saves nothing
    main->save();
    EXPECT_TRUE(data->isMarked(city));
    EXPECT_EQ(data->rowCells(city).value(2), "Town");
    EXPECT_EQ(stored("DICT CUSTOMERS", "CITY"), server);
    const QString output = main->outputPane().toPlainText();
    EXPECT_TRUE(output.contains("WARNING - Could not save DICT CUSTOMERS CITY")) << output.toStdString();
    EXPECT_TRUE(output.contains("Failed to save CITY"));

    // Closing asks; a save that fails again keeps the window open.
    ui.answers = { IInteraction::Answer::Yes };
    ui.promptAnswers = { std::nullopt };
    EXPECT_FALSE(dict->canClose());
    EXPECT_EQ(ui.questions.value(0), "CUSTOMERS Dictionary has been modified. Save Changes ?");
    EXPECT_EQ(data->rowCells(city).value(2), "Town");
    data->setMarked(city, false);
    EXPECT_TRUE(dict->canClose());
    EXPECT_EQ(ui.questions.size(), 1); // nothing marked: nothing asked
    main->commands().run("close");
}

TEST_F(DataWindows, DictionaryWindowAnswersItsEditWindowTable)
{
    TfDictionary* dict = openCustomersDictionary();
    ASSERT_NE(dict, nullptr);
    for (int code = 0; code <= 20; ++code) {
        const bool expected = code == 1 || code == 5 || (code >= 10 && code <= 14);
        EXPECT_EQ(dict->can(code), expected) << code;
    }
    QString value;
    EXPECT_TRUE(dict->fetch(fcBuildCommand, value));
    EXPECT_EQ(value, "CD CUSTOMERS");
    EXPECT_FALSE(dict->fetch(fcFileName, value));
    EXPECT_TRUE(dict->contains("CUSTOMERS", ""));
    EXPECT_FALSE(dict->contains("CUSTOMERS", "NAME"));
    EXPECT_FALSE(dict->contains("customers", ""));
    EXPECT_TRUE(dict->doAction(acFontName, QString("Mono")));
    EXPECT_TRUE(dict->doAction(acFontSize, 12));
    EXPECT_FALSE(dict->doAction(acGoToLine, 12));

    // Build compiles, and still answers false.
    const QString before = main->outputPane().toPlainText();
    EXPECT_FALSE(dict->doAction(acBuild));
    EXPECT_TRUE(main->outputPane()
                    .toPlainText()
                    .mid(before.size())
                    .contains("Compiling DICT CUSTOMERS COUNTRY\nExpression checked"));

    // "Next" proposes the highest field number plus one.
    dict->panel()->Next();
    EXPECT_EQ(dict->panel()->txtFieldNo->text(), "8");

    // Clicking a row loads its item; a Pick-style item shows its width.
    dict->rowClicked(dpLegacy, rowOf(dict->table(dpLegacy), "TNAME"));
    EXPECT_EQ(dict->panel()->txtName->text(), "TNAME");
    EXPECT_EQ(dict->panel()->txtLength->text(), "24");
    EXPECT_TRUE(dict->panel()->txtFormat->isHidden());

    // Printing the active page goes to a PDF.
    PdfDialogs dialogs;
    dialogs.path = dir.file("dict.pdf");
    dict->setDialogs(&dialogs);
    EXPECT_FALSE(dict->doAction(acPrint));
    QFile pdf(dialogs.path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

TEST_F(DataWindows, GridEditOfOneValueSavesTheRestByteForByte)
{
    const QString original = stored("CUSTOMERS", "1001");
    ASSERT_TRUE(original.contains(QChar(0xFC))); // sub-values
    ASSERT_TRUE(original.contains("19725")); // an internal date
    TfValueGridForm* grid = openInGrid("CUSTOMERS", "1001");
    ASSERT_NE(grid, nullptr) << ui.messages.join("|").toStdString();
    EXPECT_EQ(grid->windowTitle(), "CUSTOMERS 1001");
    EXPECT_EQ(grid->rec(), original);
    // Columns carry the dictionary's names; a sub-value mark shows as its label.
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "NAME");
    EXPECT_EQ(grid->model()->headerData(6, Qt::Horizontal).toString(), "ORDERS");
    EXPECT_EQ(grid->model()->headerData(6, Qt::Horizontal, Qt::ToolTipRole).toString(), "Field 7");
    EXPECT_TRUE(grid->model()->data(grid->model()->index(0, 3)).toString().contains(QString("\u2039SM\u203A")));
    EXPECT_TRUE(main->commands().action("save")->isEnabled());
    EXPECT_FALSE(main->commands().action("build")->isEnabled());

    // The date shows in its external form; a typed date goes in internal.
    grid->showCell(0, 4);
    grid->setShowAs(TShowAs::Date);
    EXPECT_EQ(grid->shownValue(), QLocale().toString(QDate(2022, 1, 1), QLocale::ShortFormat));
    ui.messages.clear();
    grid->updateCell("not a date");
    EXPECT_EQ(ui.messages, QStringList { "Could not convert date" });
    EXPECT_EQ(grid->model()->cell(0, 4), "19725");
    EXPECT_FALSE(grid->Modified());

    // One value of the orders changes; nothing else does. The tab shows the
    // change until the save.
    EXPECT_EQ(tabOf(grid), "CUSTOMERS 1001");
    grid->model()->setData(grid->model()->index(1, 6), "5008");
    EXPECT_TRUE(grid->Modified());
    EXPECT_EQ(tabOf(grid), "CUSTOMERS 1001 *");
    main->save();
    EXPECT_FALSE(grid->Modified()) << ui.messages.join("|").toStdString();
    EXPECT_TRUE(ui.promptRounds.isEmpty()); // a data record asks for no description
    EXPECT_EQ(tabOf(grid), "CUSTOMERS 1001");
    QString expected = original;
    expected.replace(QString(ValueMark) + "5007", QString(ValueMark) + "5008");
    EXPECT_EQ(readable(stored("CUSTOMERS", "1001")).toStdString(), readable(expected).toStdString());

    // The grid of an item already open is only brought forward.
    openInGrid("CUSTOMERS", "1001");
    EXPECT_EQ(main->editors().count(), 1);
}

// The account's setting decides whether a data record's save asks for a
// change description; the history keeps one either way.
TEST_F(DataWindows, GridSaveAsksForADescriptionOnlyWhenTheAccountSaysSo)
{
    TfValueGridForm* grid = openInGrid("CUSTOMERS", "1003");
    ASSERT_NE(grid, nullptr) << ui.messages.join("|").toStdString();
    grid->model()->setData(grid->model()->index(0, 2), "Leeds");
    main->save();
    EXPECT_FALSE(grid->Modified()) << ui.messages.join("|").toStdString();
    EXPECT_TRUE(ui.promptRounds.isEmpty());

    main->manager().AccountSettings().DescribeDataChanges = true;
    grid->model()->setData(grid->model()->index(0, 2), "York");
    ui.promptAnswers = { QStringList { "moved to York" } };
    main->save();
    EXPECT_FALSE(grid->Modified()) << ui.messages.join("|").toStdString();
    ASSERT_EQ(ui.promptRounds.size(), 1);
    EXPECT_EQ(ui.promptRounds[0].value(0).PromptName, "DESCRIPTION");

    QString history;
    ASSERT_TRUE(main->manager().getHistory("CUSTOMERS", "1003", history));
    EXPECT_TRUE(history.contains("moved to York")) << readable(history).toStdString();
    EXPECT_TRUE(history.contains(TDevManager::DataRecordDescription())) << readable(history).toStdString();
}

// A character the server's code page cannot hold: the save says so at once
// (before any description is asked) and the edit stays.
TEST_F(DataWindows, GridSaveRefusedKeepsTheEditAndSaysSo)
{
    main->manager().AccountSettings().DescribeDataChanges = true;
    const QString original = stored("CUSTOMERS", "1002");
    TfValueGridForm* grid = openInGrid("CUSTOMERS", "1002");
    ASSERT_NE(grid, nullptr);
    const QString city = QString("Lyon ") + QChar(0x20AC);
    grid->model()->setData(grid->model()->index(0, 2), city);
    ui.messages.clear();
    main->save();
    EXPECT_TRUE(ui.promptRounds.isEmpty());
    EXPECT_TRUE(grid->Modified());
    EXPECT_EQ(grid->model()->cell(0, 2), city);
    EXPECT_EQ(stored("CUSTOMERS", "1002"), original);
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.messages.last().startsWith("Could not save CUSTOMERS 1002"))
        << ui.messages.join("|").toStdString();
    EXPECT_TRUE(ui.messages.last().contains(QChar(0x20AC))) << ui.messages.join("|").toStdString();

    // Closing asks; Cancel keeps the window and the edit.
    ui.answers = { IInteraction::Answer::Cancel };
    main->commands().run("close");
    EXPECT_EQ(main->editors().count(), 1);
    EXPECT_EQ(ui.questions.value(0), "CUSTOMERS 1002 has been modified. Do you wish to save changes?");
}

TEST_F(DataWindows, GridWindowAnswersItsEditWindowTable)
{
    TfValueGridForm* grid = openInGrid("CUSTOMERS", "1003");
    ASSERT_NE(grid, nullptr);
    for (int code = 0; code <= 20; ++code) {
        const bool expected = (code >= 1 && code <= 3) || (code >= 11 && code <= 14);
        EXPECT_EQ(grid->can(code), expected) << code;
    }
    QString value;
    EXPECT_FALSE(grid->fetch(fcFileName, value));
    EXPECT_TRUE(grid->contains("CUSTOMERS", "1003"));
    EXPECT_FALSE(grid->contains("customers", "1003"));
    EXPECT_TRUE(grid->doAction(acFind, TFindInfo()));
    EXPECT_FALSE(grid->doAction(acFindAgain, TFindInfo()));

    // Undo acts and answers false; go to value appends rows.
    grid->model()->setData(grid->model()->index(0, 0), "Changed");
    EXPECT_FALSE(grid->doAction(acUndo));
    EXPECT_NE(grid->model()->cell(0, 0), "Changed");
    EXPECT_TRUE(grid->doAction(acGoToValue, 10));
    EXPECT_EQ(grid->model()->rowCount(), 10);
    EXPECT_EQ(grid->grid()->currentIndex().row(), 9);

    // Save Local writes the record with its marks as 8-bit text.
    EXPECT_TRUE(grid->doAction(acSaveLocal, dir.file("1003.txt")));
    QFile local(dir.file("1003.txt"));
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(local.readAll()), grid->rec());

    PdfDialogs dialogs;
    dialogs.path = dir.file("grid.pdf");
    grid->setDialogs(&dialogs);
    EXPECT_FALSE(grid->doAction(acPrint));
    QFile pdf(dialogs.path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

} // namespace
