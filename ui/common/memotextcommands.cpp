/*
 * Thin helpers that apply find, replace, go-to, font, print and local-save commands to a
 * TBasicMemo. Each checks for empty or out-of-range input before calling the memo and reports
 * messages through IInteraction. Find and replace translate TFindInfo into memo options. Saving
 * makes line breaks uniform through RecordLines before the bytes are written.
 */
#include "memotextcommands.h"

#include "basicmemo.h"
#include "conversions.h"
#include "editordialogs.h"
#include "editortexts.h"
#include "editwindow.h"
#include "findinfo.h"
#include "interaction.h"
#include "localfiles.h"
#include "memoprinter.h"
#include "recordlines.h"

#include <QFile>

#include <exception>

namespace MemoTextCommands {

namespace {

    TMemoFindOptions memoOptions(const TFindInfo& info)
    {
        TMemoFindOptions options;
        options.matchCase = info.MatchCase;
        options.wholeWord = info.WholeWord;
        // Any direction other than fdDown searches backwards.
        options.forward = info.Direction == fdDown;
        return options;
    }

} // namespace

bool find(TBasicMemo& memo, const TFindInfo& info)
{
    // An empty search text finds nothing and the memo is never asked.
    return !info.FindText.isEmpty() && memo.FindText(info.FindText, memoOptions(info));
}

int replace(TBasicMemo& memo, const TFindInfo& info, bool all)
{
    // A read-only memo or an empty search text reports zero replacements without touching the
    // text.
    if (info.FindText.isEmpty() || memo.isReadOnly())
        return 0;
    return memo.FindAndReplace(info.FindText, info.ReplaceText, memoOptions(info), all);
}

void goToLine(TBasicMemo& memo, int line)
{
    // Numbers are 1-based for the user and 0-based in the memo; zero and negative values are
    // ignored.
    if (line > 0)
        memo.setCurY(line - 1);
}

void goToColumn(TBasicMemo& memo, int column)
{
    if (column > 0)
        memo.setCurX(column - 1);
}

void askGoTo(TBasicMemo& memo, IInteraction& ui, bool column)
{
    QString answer;
    if (!ui.inputQuery(QStringLiteral("Torvane"),
            column ? QStringLiteral("Column Number") : QStringLiteral("Line Number"), answer)
        || answer.trimmed().isEmpty())
        return;
    // A result of 0 is refused with a message; a negative number passes this check and is then
    // silently ignored by goToLine or goToColumn.
    const int number = IntOf(answer);
    if (number == 0) {
        ui.showError(column ? QStringLiteral("Please enter a valid column number")
                            : QStringLiteral("Please enter a valid line number"));
        return;
    }
    column ? goToColumn(memo, number) : goToLine(memo, number);
}

void setFontName(TBasicMemo& memo, const QString& name)
{
    if (!name.isEmpty())
        memo.setFontName(name);
}

void setFontSize(TBasicMemo& memo, int points)
{
    if (points > 0)
        memo.setFontSize(points);
}

bool numberCommand(TBasicMemo& memo, int action, int value)
{
    // Only the font-size and go-to-line actions are handled here; false tells the caller to handle
    // the action itself.
    switch (action) {
    case acFontSize:
        setFontSize(memo, value);
        return true;
    case acGoToLine:
        goToLine(memo, value);
        return true;
    default:
        return false;
    }
}

void print(TBasicMemo& memo, IInteraction& ui, IEditorDialogs& dialogs, const TMemoPrintOptions& options)
{
    TMemoPrinter printer(options);
    if (!dialogs.askPrinter(printer))
        return;
    // A thrown exception and a printer left in the error state are both reported, and the success
    // message appears only when neither happened.
    try {
        memo.Print(printer);
    } catch (const std::exception& error) {
        ui.showError(QStringLiteral("Error printing document ") + QString::fromLocal8Bit(error.what()));
        return;
    }
    if (printer.printerState() == QPrinter::Error) {
        ui.showError(QStringLiteral("Error printing document the printer failed"));
        return;
    }
    ui.showMessage(QStringLiteral("Document has been sent to the printer"));
}

bool saveLocal(const QString& path, const QString& text, QString& error)
{
    // Line breaks are made uniform before the text is converted to file bytes.
    return WriteFileSafely(path, EditorTexts::LocalFileBytes(RecordLines::NormalisedText(text)), error);
}

bool askAndSaveLocal(IEditorDialogs& dialogs, IInteraction& ui, QString path, const TLocalWriter& write)
{
    if (!dialogs.askLocalPath(path))
        return false;
    QString error;
    // Only a failed write is reported; a cancelled path dialog returns false without a message.
    if (write(path, error))
        return true;
    ui.showError(QStringLiteral("Cannot write the local file ") + error);
    return false;
}

} // namespace MemoTextCommands
