/*
 * Turns one query command line into a QueryOutcome. It charges the budget for parsing, hands the
 * line to parseQuery, lets a QueryRunner pick the ids, and then shapes the answer by verb. A parse
 * failure or a stopped budget becomes a single error line with a negative status. An
 * ExpressionError raised while selecting or reporting becomes an aborted outcome, with its message
 * kept apart from the lines.
 */
#include "queryengine.h"

#include "expressionevaluator.h"
#include "listreport.h"
#include "queryparser.h"
#include "queryrunner.h"

namespace devserver {

namespace {

    // The status defaults to kQueryErrorStatus, but a parse failure passes its own status here,
    // which may be kCompileErrorStatus.
    QueryOutcome failure(const QString& message, int status = kQueryErrorStatus)
    {
        QueryOutcome outcome;
        outcome.status = status;
        outcome.lines.append(message);
        return outcome;
    }

    // For example, 3 ids sent to list 0 give "3 record(s) selected to list 0". Any SAMPLE clause
    // adds the "Sample of " prefix, even SAMPLE 0.
    QString selectedLine(const QueryCommand& command, qsizetype count)
    {
        const QString text
            = QStringLiteral("%1 record(s) selected to list %2").arg(count).arg(command.targetList);
        return command.sample ? QStringLiteral("Sample of ") + text : text;
    }

} // namespace

QueryOutcome runQuery(const QString& commandLine, const IRecordSource& source, const QString& userName)
{
    CommandBudget unlimited;
    return runQuery(commandLine, source, userName, unlimited);
}

QueryOutcome runQuery(
    const QString& commandLine, const IRecordSource& source, const QString& userName, CommandBudget& budget)
{
    // Charging happens before tokenizing, so a line too long for the budget is refused without
    // being parsed.
    try {
        // The parser's tokens and lists, counted for the whole command.
        budget.charge(qint64(commandLine.size()) * kParseBytesPerCharacter);
    } catch (const CommandStopped& e) {
        return failure(e.message());
    }
    QString error;
    int status = kQueryErrorStatus;
    const std::optional<QueryCommand> command = parseQuery(commandLine, source, &error, &status);
    if (!command)
        return failure(error, status);
    QueryOutcome outcome;
    try {
        QueryRunner runner(source, *command, userName, budget);
        const QStringList ids = runner.selectIds();
        // The status is the number of ids selected for every verb, LIST and SORT included.
        outcome.status = int(ids.size());
        switch (command->verb) {
        case QueryCommand::Verb::Select:
        case QueryCommand::Verb::SSelect:
            outcome.lines.append(selectedLine(*command, ids.size()));
            outcome.list = ids;
            outcome.listNumber = command->targetList;
            break;
        case QueryCommand::Verb::Count:
            outcome.lines.append(QStringLiteral("%1 record(s) counted").arg(ids.size()));
            break;
        case QueryCommand::Verb::List:
        case QueryCommand::Verb::Sort:
            outcome.lines = buildListReport(*command, runner, ids);
            break;
        }
    } catch (const ExpressionError& e) {
        // The reset drops lines or a list already filled in, so an aborted command shows no
        // partial output.
        outcome = QueryOutcome {};
        outcome.aborted = true;
        outcome.status = -1;
        outcome.abortMessage = e.message();
    } catch (const CommandStopped& e) {
        outcome = failure(e.message());
    }
    return outcome;
}

} // namespace devserver
