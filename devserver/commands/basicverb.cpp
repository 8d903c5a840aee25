/*
 * Implements the BASIC verb: it checks each named program of a file with checkProgram and gathers
 * the listings after a note that no object code is made. It closes with a compiler-style summary,
 * and the status counts the programs that passed.
 */
#include "featureverbs.h"

#include "account.h"
#include "commandline.h"
#include "marks.h"
#include "programcheck.h"

namespace devserver {

namespace {

    // A successful check makes FILE.OUT exist, as a real compile does, so that
    // the file counts as a source file; it holds no object code.
    void ensureObjectFile(const Account& account, const QString& file)
    {
        const QString objectFile = file + QStringLiteral(".OUT");
        if (!account.openFile(objectFile) && Account::isValidFileName(objectFile))
            account.createFile(objectFile);
    }

    // The listing's last lines, as a compiler closes its run.
    QStringList closingSummary(int programs, const QStringList& failed)
    {
        if (failed.isEmpty())
            return { QStringLiteral("Compiled %1 program(s) with no errors").arg(programs) };
        QStringList summary = { QStringLiteral("Compiled %1 program(s) with errors in:").arg(programs) };
        for (const QString& item : failed)
            summary.append(QStringLiteral("   ") + item);
        return summary;
    }

} // namespace

CommandResult basicVerb(CommandContext& context, const QString& line)
{
    QList<CommandWord> given = commandWords(line);
    given.removeFirst();
    // A file and at least one item are needed; without an account there is nothing to open.
    if (given.size() < 2 || !context.account)
        return CommandResult::ok(QStringLiteral("Usage: BASIC file item... (or * for every item)"), -1);
    const Account& account = *context.account;
    const QString file = given.takeFirst().text;
    const auto source = account.openFile(file);
    if (!source)
        return CommandResult::ok(QStringLiteral("Cannot open file %1").arg(file), -1);
    // Only an unquoted lone * takes every id of the file.
    const QStringList words = namesEveryItem(given) ? source->ids() : wordTexts(given);

    QStringList lines = { noObjectCodeNote() };
    QStringList failed;
    for (const QString& item : words) {
        const ProgramCheck check = checkProgram(account, file, item);
        lines += check.lines;
        // An item that cannot be found fails like one with errors.
        if (!check.found || check.errors > 0)
            failed.append(item);
    }
    const int passed = int(words.size() - failed.size());
    // FILE.OUT is created only once a program passes, and only when it is missing and its name is
    // valid.
    if (passed > 0)
        ensureObjectFile(account, file);
    lines += closingSummary(int(words.size()), failed);
    // The status is the number passed: three items with one failing give status 2 and a summary
    // naming that item.
    return CommandResult::ok(lines.join(kFieldMark), passed);
}

} // namespace devserver
