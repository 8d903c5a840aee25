#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace devserver {

class Account;
class CommandBudget;
class CommandInput;
class CommandRegistry;
class ItemCache;
class LockTable;
class SelectLists;
class SessionDirectory;

// What a verb or subroutine handler can reach of the connection it runs for.
struct CommandContext {
    Account* account = nullptr;      // the connection's current account
    int userNumber = 0;              // this connection's user number
    QString userName;                // the logged-in user
    SelectLists* lists = nullptr;    // this connection's lists 0-10
    LockTable* locks = nullptr;      // the server's lock table (shared)
    const CommandRegistry* registry = nullptr;
    CommandBudget* budget = nullptr; // the running command's limits; none: unlimited
    ItemCache* itemCache = nullptr;  // ids and records kept in memory; none: read the disk
    QHash<QString, QString>* keptTexts = nullptr; // what subroutines keep between calls of this connection
    const SessionDirectory* sessions = nullptr; // who is logged in; none: nobody known
    CommandInput* input = nullptr;   // the client's answers; none: nobody to ask

    // Asks the client `question` and answers what it typed. Without a client
    // to ask (a command run inside the server) the answer is an empty line.
    QString ask(const QString& question);
};

// Result of an executed command line.
struct CommandResult {
    QString output;     // output lines separated by field marks, no final line end
    int status = 0;     // the command's return code (the reply's status value)
    bool aborted = false;
    QString error;      // abort message when aborted
    bool waitingForInput = false;
    QString question;   // when waiting: the text the client is shown

    static CommandResult ok(const QString& output, int status = 0);
    static CommandResult abort(const QString& message);
    static CommandResult waiting(const QString& question);
};

// Result of a called subroutine. On success the changed arguments go back to
// the client; on failure `error` is the abort message.
struct CallResult {
    bool ok = true;
    QString error;

    static CallResult success() { return {}; }
    static CallResult failure(const QString& message) { return {false, message}; }
};

// (context, whole command line as typed, verb included) -> result
using VerbHandler = std::function<CommandResult(CommandContext&, const QString&)>;
// (context, arguments in and out) -> result
using SubroutineHandler = std::function<CallResult(CommandContext&, QStringList&)>;

// The verbs that EXECUTE runs and the subroutines that CALL reaches. Verb
// names are matched without case; subroutine names exactly (case as
// catalogued). Registering a name again replaces the handler. Filled once at
// start-up, read-only afterwards (then safe from every connection thread).
class CommandRegistry {
public:
    void registerVerb(const QString& name, VerbHandler handler);
    void registerSubroutine(const QString& name, SubroutineHandler handler);

    bool hasVerb(const QString& name) const;
    bool hasSubroutine(const QString& name) const;
    QStringList verbNames() const;

    // Runs a command line: the first word picks the verb. An empty line
    // answers empty output; an unknown verb, or a command stopped by its
    // budget, answers its message with status -1; a command that asks a
    // question without an answer yet answers waitingForInput.
    CommandResult execute(CommandContext& context, const QString& commandLine) const;

    // Calls a subroutine; an unknown name fails with a "cannot load" message,
    // a call stopped by its budget with the reason.
    CallResult call(CommandContext& context, const QString& name, QStringList& args) const;

private:
    QHash<QString, VerbHandler> m_verbs;           // keyed by upper-case name
    QHash<QString, SubroutineHandler> m_subroutines;
};

// The verbs the server core offers: DATE, TIME, WHO, TERM and a minimal SELECT,
// SSELECT, LIST and COUNT of a whole file (optional "SAMPLE n").
void registerCoreCommands(CommandRegistry& registry);

// Every verb and subroutine the server offers: the core ones, then the
// account features when they are built in.
void registerAllCommands(CommandRegistry& registry);

} // namespace devserver
