/*
 * Decides from the command text alone whether the console refuses a command, and builds the
 * command line that runs a program. Refusal looks up the first word, ignoring case, in a table
 * that maps each refused verb to a message template. RunCommand quotes the file and item names
 * through QuotedName and joins the words. No function here needs a session.
 */
#include "consolecommands.h"

#include "commandnames.h"
#include "customsession.h"

#include <QHash>
#include <QStringList>

namespace ConsoleCommands {

namespace {

    // The verbs refused, each with the way the workbench does it instead.
    const QHash<QString, QString>& refusals()
    {
        // Each template holds %1 for the verb as typed. Several verbs share one string, and the
        // statics are built on the first call only.
        static const QString editor = QStringLiteral("%1 is an editor that needs a terminal of its own: open "
                                                     "the item instead (Open, or double-click it in "
                                                     "the explorer)");
        static const QString dictionary = QStringLiteral("%1 edits a dictionary on the whole terminal: open "
                                                         "the file's dictionary editor instead (Dictionary)");
        static const QString menu
            = QStringLiteral("%1 shows a menu that takes the whole terminal: run its commands one at a time");
        static const QString connection = QStringLiteral(
            "%1 would end the workbench's connection: use Disconnect or Connect to Another Account");
        static const QHash<QString, QString> table {
            { QStringLiteral("ED"), editor },
            { QStringLiteral("SED"), editor },
            { QStringLiteral("AE"), editor },
            { QStringLiteral("EDIT"), editor },
            { QStringLiteral("JED"), editor },
            { QStringLiteral("VI"), editor },
            { QStringLiteral("REVISE"), dictionary },
            { QStringLiteral("MODIFY"), dictionary },
            { QStringLiteral("MENU"), menu },
            { QStringLiteral("MENUS"), menu },
            { QStringLiteral("OFF"), connection },
            { QStringLiteral("QUIT"), connection },
            { QStringLiteral("LO"), connection },
            { QStringLiteral("LOGOFF"), connection },
            { QStringLiteral("LOGOUT"), connection },
            { QStringLiteral("BYE"), connection },
            { QStringLiteral("LOGTO"), connection },
        };
        return table;
    }

} // namespace

QString Refusal(const QString& commandLine)
{
    // The verb is the first blank-separated word. For example, "  ed  PROG" trims to "ed  PROG",
    // which gives "ed", looked up as "ED". Only spaces separate words here, not tabs.
    const QString verb = commandLine.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    const auto found = refusals().constFind(verb.toUpper());
    // The message gets the verb in the user's own case, so "ed" yields "ed is an editor…".
    return found == refusals().constEnd() ? QString() : found->arg(verb);
}

QString QuotedName(const QString& name) { return QuotedCommandName(name).value_or(QString()); }

bool RunCommand(int dbType, const QString& fileName, const QString& itemName, const QString& arguments,
    QString& command, QString& error)
{
    const QString file = QuotedName(fileName);
    const QString item = QuotedName(itemName);
    // The error names the file when its name cannot be quoted, even if the item name also fails.
    if (file.isEmpty() || item.isEmpty()) {
        error = QStringLiteral("The name %1 cannot be written on a command line")
                    .arg(file.isEmpty() ? fileName : itemName);
        return false;
    }
    QStringList words;
    // On dbJBase the item name alone is the command; every other family gets RUN and the file
    // first.
    if (dbType != dbJBase)
        words << QStringLiteral("RUN") << file;
    words << item;
    // Arguments are trimmed, and blank ones are dropped, so no trailing blank is left. For
    // example, file BP, item MAIN and " x " give RUN, BP, MAIN, x in their quoted forms.
    if (!arguments.trimmed().isEmpty())
        words << arguments.trimmed();
    command = words.join(QLatin1Char(' '));
    return true;
}

} // namespace ConsoleCommands
