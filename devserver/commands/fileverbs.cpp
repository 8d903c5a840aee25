/*
 * Implements CREATE.FILE and DELETE.FILE. Each one splits the command line, drops the verb, takes
 * the file name from the next word or asks the client for it, and leaves the work to the account.
 * CREATE.FILE accepts only DIRECTORY or DIR as options, and once the file exists it writes an @ID
 * item into the file's dictionary.
 */
#include "featureverbs.h"

#include "account.h"
#include "commandline.h"
#include "marks.h"

namespace devserver {

namespace {

    // The dictionary of a new file starts with its @ID item.
    QString idItem(const QString& file)
    {
        // The item has six fields joined with field marks: D, 0, an empty field, the file name,
        // 10L and S. The file name is the fourth field.
        return QStringList { QStringLiteral("D"), QStringLiteral("0"), QString(), file, QStringLiteral("10L"),
            QStringLiteral("S") }
            .join(kFieldMark);
    }

    // The file name: the first word, or asked for when the command line has
    // none (empty when the answer is).
    QString fileNameOrAsk(CommandContext& context, QStringList& words)
    {
        // Taking the word out of the list leaves only the options behind for the caller to check.
        if (!words.isEmpty())
            return words.takeFirst();
        // The answer is trimmed, so an answer of only spaces counts as empty and leads to the
        // usage message.
        return context.ask(QStringLiteral("File name: ")).trimmed();
    }

} // namespace

CommandResult createFileVerb(CommandContext& context, const QString& line)
{
    QStringList words = splitCommandLine(line);
    words.removeFirst();
    // Without an account nothing is asked, and the empty name returns the usage message, so the
    // account calls below are never reached with a null account.
    const QString name = context.account ? fileNameOrAsk(context, words) : QString();
    if (name.isEmpty())
        return CommandResult::ok(QStringLiteral("Usage: CREATE.FILE name [DIRECTORY]"), -1);
    for (const QString& option : words) {
        const QString upper = option.toUpper();
        if (upper != u"DIRECTORY" && upper != u"DIR")
            return CommandResult::ok(
                QStringLiteral("%1: the development server makes directory files only").arg(option), -1);
    }
    QString error;
    if (!context.account->createFile(name, &error))
        return CommandResult::ok(error.isEmpty() ? QStringLiteral("Cannot create file ") + name : error, -1);
    // Writing the dictionary is best effort: a dictionary that cannot be opened or written still
    // leaves a successful result.
    if (const auto dict = context.account->openFile(QStringLiteral("DICT ") + name))
        dict->write(QStringLiteral("@ID"), idItem(name));
    return CommandResult::ok(QStringLiteral("Created directory file %1 with its dictionary").arg(name), 0);
}

CommandResult deleteFileVerb(CommandContext& context, const QString& line)
{
    QStringList words = splitCommandLine(line);
    words.removeFirst();
    // More than one word gives the usage message before anything is asked. With no words the name
    // is asked for.
    const QString name = context.account && words.size() <= 1 ? fileNameOrAsk(context, words) : QString();
    if (name.isEmpty())
        return CommandResult::ok(QStringLiteral("Usage: DELETE.FILE name"), -1);
    QString error;
    if (!context.account->deleteFile(name, &error))
        return CommandResult::ok(error.isEmpty() ? QStringLiteral("Cannot delete file ") + name : error, -1);
    return CommandResult::ok(QStringLiteral("Deleted file %1").arg(name), 0);
}

} // namespace devserver
