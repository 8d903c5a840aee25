/*
 * Keeps the verb and subroutine handlers by name and runs them, turning a budget stop or an
 * unanswered question raised inside a handler into a result for the client.
 */
#include "commandregistry.h"

#include "commandbudget.h"
#include "commandinput.h"
#include "commandline.h"

namespace devserver {

CommandResult CommandResult::ok(const QString& output, int status)
{
    CommandResult result;
    result.output = output;
    result.status = status;
    return result;
}

CommandResult CommandResult::abort(const QString& message)
{
    CommandResult result;
    result.aborted = true;
    result.error = message;
    return result;
}

CommandResult CommandResult::waiting(const QString& question)
{
    CommandResult result;
    result.waitingForInput = true;
    result.question = question;
    return result;
}

QString CommandContext::ask(const QString& question)
{
    // With no input attached, the question is dropped and the answer is an empty string.
    return input ? input->next(question) : QString();
}

void CommandRegistry::registerVerb(const QString& name, VerbHandler handler)
{
    // Keys are stored upper-cased so that execute and hasVerb, which upper-case too, match a verb
    // typed in any case.
    m_verbs.insert(name.toUpper(), std::move(handler));
}

void CommandRegistry::registerSubroutine(const QString& name, SubroutineHandler handler)
{
    m_subroutines.insert(name, std::move(handler));
}

bool CommandRegistry::hasVerb(const QString& name) const
{
    return m_verbs.contains(name.toUpper());
}

bool CommandRegistry::hasSubroutine(const QString& name) const
{
    return m_subroutines.contains(name);
}

QStringList CommandRegistry::verbNames() const
{
    QStringList names = m_verbs.keys();
    names.sort();
    return names;
}

CommandResult CommandRegistry::execute(CommandContext& context, const QString& commandLine) const
{
    // Only the verb is split off here; the handler gets the whole line and parses the rest itself.
    const std::optional<CommandWord> verb = firstCommandWord(commandLine);
    if (!verb)
        return CommandResult::ok(QString());
    const auto it = m_verbs.constFind(verb->text.toUpper());
    if (it == m_verbs.constEnd())
        return CommandResult::ok(QStringLiteral("Unrecognised verb: ") + verb->text, -1);
    // CommandStopped becomes its message with status -1, and InputWanted becomes a waiting result,
    // so the client's answer lets the verb run again from its start. Any other exception passes
    // through.
    try {
        return (*it)(context, commandLine);
    } catch (const CommandStopped& e) {
        return CommandResult::ok(e.message(), -1);
    } catch (const InputWanted& wanted) {
        return CommandResult::waiting(wanted.question);
    }
}

CallResult CommandRegistry::call(CommandContext& context, const QString& name, QStringList& args) const
{
    const auto it = m_subroutines.constFind(name);
    if (it == m_subroutines.constEnd())
        return CallResult::failure(QStringLiteral("Cannot load object code for subroutine ") + name);
    try {
        return (*it)(context, args);
    } catch (const CommandStopped& e) {
        return CallResult::failure(e.message());
    }
}

} // namespace devserver
