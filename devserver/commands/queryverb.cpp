/*
 * Runs a query command through the query engine against the account's records, and stores any
 * select list the query produces in the session's lists.
 */
#include "featureverbs.h"

#include "account.h"
#include "commandbudget.h"
#include "marks.h"
#include "query/accountsource.h"
#include "query/queryengine.h"
#include "selectlists.h"

namespace devserver {

CommandResult queryVerb(CommandContext& context, const QString& line)
{
    if (!context.account)
        return CommandResult::ok(QStringLiteral("No account"), -1);
    const AccountRecordSource source(*context.account, context.itemCache);
    // A context without a budget gets a default-constructed local budget that lives only for this
    // query.
    CommandBudget unlimited;
    const QueryOutcome outcome
        = runQuery(line, source, context.userName, context.budget ? *context.budget : unlimited);
    if (outcome.aborted)
        return CommandResult::abort(outcome.abortMessage);
    if (outcome.list && context.lists) {
        // An empty result clears that list number instead of storing an empty list.
        if (outcome.list->isEmpty())
            context.lists->clear(outcome.listNumber);
        else
            context.lists->set(outcome.listNumber, *outcome.list);
    }
    return CommandResult::ok(outcome.lines.join(kFieldMark), outcome.status);
}

} // namespace devserver
