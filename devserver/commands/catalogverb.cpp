/*
 * Implements CATALOG: a program is added to the account's catalogue only after it passes the same
 * check that BASIC uses.
 */
#include "featureverbs.h"

#include "account.h"
#include "commandline.h"
#include "marks.h"
#include "programcatalog.h"
#include "programcheck.h"

namespace devserver {

CommandResult catalogVerb(CommandContext& context, const QString& line)
{
    QList<CommandWord> given = commandWords(line);
    given.removeFirst();
    // The keyword LOCAL; a quoted "LOCAL" is a name.
    QStringList words;
    // An unquoted LOCAL, in any case and any position, is dropped, so it never counts toward the
    // two or three names.
    for (const CommandWord& word : given) {
        if (word.quoted || word.text.compare(QLatin1String("LOCAL"), Qt::CaseInsensitive) != 0)
            words.append(word.text);
    }
    if (words.size() < 2 || words.size() > 3 || !context.account)
        return CommandResult::ok(QStringLiteral("Usage: CATALOG file item [name]"), -1);
    const QString& file = words[0];
    const QString& item = words[1];
    // The catalogue name defaults to the item: CATALOG BP MAIN catalogues MAIN as MAIN.
    const QString name = words.value(2, item);

    const ProgramCheck check = checkProgram(*context.account, file, item);
    // A failed check returns its listing plus a refusal, with status -1, and nothing is
    // catalogued.
    if (!check.found || check.errors > 0) {
        QStringList lines = check.lines;
        lines.append(QStringLiteral("%1 not catalogued: the program does not pass the check").arg(name));
        return CommandResult::ok(lines.join(kFieldMark), -1);
    }
    QString error;
    if (!ProgramCatalog(*context.account).add(name, file, item, &error))
        return CommandResult::ok(QStringLiteral("%1 not catalogued: %2").arg(name, error), -1);
    return CommandResult::ok(
        QStringLiteral("%1 added to the account's catalogue (from %2 %3)").arg(name, file, item), 0);
}

} // namespace devserver
