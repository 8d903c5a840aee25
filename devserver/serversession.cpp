/*
 * Keeps one client connection's protocol state and turns each decoded request into an encoded
 * reply. handle enforces login, dispatch routes by action code, and handlers read payloads with
 * PayloadReader and answer through ok, rejected, aborted or notFound. Commands run through the
 * shared registry with a fresh CommandBudget and a CommandContext pointing at this session's
 * state. A command that prompts is remembered and replayed with the answers gathered so far. The
 * destructor returns the user number's locks and session entry to the shared state.
 */
#include "serversession.h"

#include "bytetext.h"
#include "commandinput.h"
#include "commandbudget.h"
#include "marks.h"
#include "servershared.h"

#include <QDebug>

#include <algorithm>
#include <thread>

using namespace qmproto;

namespace devserver {

namespace {

constexpr std::size_t kMaxSubroutineName = 63;


} // namespace

ServerSession::ServerSession(ServerShared& shared, std::function<bool()> peerGone, QString peerAddress)
    : m_shared(shared)
    , m_peerGone(std::move(peerGone))
    , m_peerAddress(std::move(peerAddress))
    , m_userNumber(shared.nextUserNumber.fetch_add(1))
{
}

ServerSession::~ServerSession()
{
    m_shared.sessions.remove(m_userNumber);
    m_shared.locks.releaseAll(m_userNumber);
}

std::string ServerSession::ok(const std::string& payload, std::int32_t value)
{
    return encodeResponse(SvOk, value, payload);
}

std::string ServerSession::rejected(const QString& text)
{
    // A rejected reply carries no text. The client fetches the first 500 characters of it
    // afterwards with a GetError request.
    m_lastError = text.left(500);
    return encodeResponse(SvError, 0);
}

std::string ServerSession::aborted(const QString& text)
{
    return encodeResponse(SvOnError, 0, bytesOf(text.left(1000)));
}

std::string ServerSession::malformed()
{
    // A malformed payload ends the session after this reply.
    m_finished = true;
    return aborted(QStringLiteral("Malformed request"));
}

std::string ServerSession::notFound(std::int32_t value)
{
    return encodeResponse(SvElse, value);
}

std::string ServerSession::handle(Packet request)
{
    if (m_finished)
        return {};
    // Before login, any request other than LOGIN ends the session, so no other handler can run
    // without a login.
    if (!m_loggedIn && request.code != CmdLogin) {
        m_finished = true;
        return aborted(QStringLiteral("Not logged in"));
    }
    return dispatch(request.code, request.payload);
}

std::string ServerSession::dispatch(std::int16_t command, std::string& payload)
{
    // This check comes before every other case, so even GETERROR ends a waiting command.
    if (m_waiting && command != CmdRespond && command != CmdEndCommand && command != CmdQuit)
        return interruptWaitingCommand(command);
    switch (command) {
    case CmdQuit:
        m_finished = true;
        return ok();
    case CmdGetError:
        return ok(bytesOf(m_lastError));
    case CmdLogin:
        return login(payload);
    case CmdAccount:
        return logto(payload);
    default:
        break;
    }
    // From here on, every request needs an account chosen with an ACCOUNT request.
    if (!m_account)
        return rejected(QStringLiteral("No account selected"));
    switch (command) {
    case CmdOpen:
        return openFile(payload);
    case CmdClose:
        return closeFile(payload);
    case CmdRead:
    case CmdReadL:
    case CmdReadLW:
    case CmdReadU:
    case CmdReadUW:
        return read(command, payload);
    case CmdWrite:
    case CmdWriteU:
        return write(command == CmdWriteU, payload);
    case CmdDelete:
    case CmdDeleteU:
        return remove(command == CmdDeleteU, payload);
    case CmdRelease:
        return release(payload);
    case CmdLockRecord:
        return lockRecord(payload);
    case CmdRecordLocked:
        return recordLocked(payload);
    case CmdMarkMapping:
        return markMapping(payload);
    case CmdSelect:
        return select(payload);
    case CmdReadNext:
    case CmdReadList:
    case CmdClearSelect:
        return listRequest(command, payload);
    case CmdExecute:
        return execute(payload);
    case CmdCall:
        return call(payload);
    case CmdRespond:
        return respond(payload);
    case CmdEndCommand:
        return endCommand();
    case CmdEnterPackage:
    case CmdExitPackage:
        return notFound(0);
    case CmdSelectIndex:
    case CmdSetLeft:
    case CmdSetRight:
    case CmdSelectLeft:
    case CmdSelectRight:
        return rejected(QStringLiteral("Directory files have no indices"));
    default:
        return rejected(QStringLiteral("Illegal action code ") + QString::number(command));
    }
}

std::string ServerSession::login(const std::string& payload)
{
    if (m_loggedIn)
        return rejected(QStringLiteral("Already logged in"));
    PayloadReader reader(payload);
    std::string user;
    std::string password;
    if (!reader.shortString(user, 255) || !reader.shortString(password, 255))
        return malformed();
    // The address block is checked after the payload parses but before the password is verified. A
    // blocked address therefore gets no answer about the password.
    if (m_shared.loginThrottle.isBlocked(m_peerAddress)) {
        m_finished = true;
        qWarning().noquote() << "Login refused from" << m_peerAddress << "after too many failed logins";
        return aborted(QStringLiteral("Too many failed logins from this address; try again later"));
    }
    const QString name = latin1(user);
    if (m_shared.users.verify(name, QByteArray::fromStdString(password))) {
        m_loggedIn = true;
        m_userName = name;
        m_shared.sessions.add(m_userNumber, name, m_peerAddress);
        return ok();
    }
    return failedLogin(name);
}

// Waits for `pause`, but no longer than until the server starts stopping, so
// that a stop is never held up by a failed login.
void ServerSession::pauseUnlessStopping(std::chrono::milliseconds pause) const
{
    const auto end = std::chrono::steady_clock::now() + pause;
    // Sleeping in slices of at most 20 ms lets a stop be noticed within about 20 ms. A 1000 ms
    // pause takes about 50 slices.
    while (!m_shared.stopping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(pause, std::chrono::milliseconds(20)));
}

// Counts the failure for the connection and the address, logs it (never the
// password) and answers after a pause that slows guessing.
std::string ServerSession::failedLogin(const QString& user)
{
    const ServerSettings& settings = m_shared.settings;
    const bool addressBlocked = m_shared.loginThrottle.recordFailure(m_peerAddress);
    // A name that fails the user-name check is not written to the log as given.
    const QString shown = UserStore::isValidUserName(user) ? user : QStringLiteral("(invalid name)");
    qWarning().noquote() << "Failed login for user" << shown << "from" << m_peerAddress << "on connection"
                         << m_userNumber;
    if (addressBlocked)
        qWarning().noquote() << "Address" << m_peerAddress << "refused for" << settings.addressBlockTime.count()
                             << "ms after too many failed logins";
    // The session ends when this connection reaches its own failure limit, or when the whole
    // address has just been blocked.
    if (++m_failedLogins >= settings.maxFailedLoginsPerConnection || addressBlocked)
        m_finished = true;
    pauseUnlessStopping(settings.failedLoginDelay);
    return aborted(QStringLiteral("Invalid user name or password"));
}

std::string ServerSession::logto(const std::string& payload)
{
    QString error;
    // The account is opened before anything changes, so a failed switch leaves the current
    // account, files, lists and locks as they were.
    auto account = Account::open(m_shared.root, latin1(payload), &error);
    if (!account)
        return rejected(error);
    // Locks, open files and select lists belong to the old account and are dropped before the
    // switch.
    m_shared.locks.releaseAll(m_userNumber);
    m_files.clear();
    m_lists = SelectLists();
    m_account = std::move(account);
    return ok();
}

CommandBudget ServerSession::commandBudget() const
{
    // Each command gets its own budget, which also stops when the server is stopping or the peer
    // has gone.
    return CommandBudget(m_shared.commandLimits, &m_shared.stopping, m_peerGone);
}

CommandContext ServerSession::context(CommandBudget& budget)
{
    // The context points into this session, the shared state and the caller's budget, so it is
    // valid only while all three live. runCommand fills in input afterwards.
    CommandContext context;
    context.account = &*m_account;
    context.userNumber = m_userNumber;
    context.userName = m_userName;
    context.lists = &m_lists;
    context.locks = &m_shared.locks;
    context.registry = &m_shared.registry;
    context.budget = &budget;
    context.itemCache = &m_shared.itemCache;
    context.keptTexts = &m_keptTexts;
    context.sessions = &m_shared.sessions;
    return context;
}

std::string ServerSession::execute(const std::string& payload)
{
    // The length is checked on the raw bytes, before any conversion.
    if (qint64(payload.size()) > kMaxCommandTextBytes)
        return aborted(
            QStringLiteral("Command refused: its text is %1 bytes long; a command may hold at most "
                           "%2 bytes")
                .arg(payload.size())
                .arg(kMaxCommandTextBytes));
    return runCommand(latin1(payload), {});
}

// A command that asks a question without an answer yet is left waiting: the
// reply is SV_PROMPT with the question as it would show on a terminal.
std::string ServerSession::runCommand(const QString& line, const QStringList& answers)
{
    CommandBudget budget = commandBudget();
    CommandContext ctx = context(budget);
    CommandInput input(answers);
    ctx.input = &input;
    const CommandResult result = m_shared.registry.execute(ctx, line);
    // A command that asks questions is run again from the start on each RESPOND. With two
    // questions, the first run has no answers and prompts. The second run has the first answer and
    // prompts again, and the third has both answers and finishes.
    if (result.waitingForInput) {
        m_waiting = WaitingCommand { line, answers };
        return encodeResponse(SvPrompt, 0, bytesOf(result.question));
    }
    if (result.aborted)
        return aborted(result.error);
    return ok(bytesOf(result.output), result.status);
}

std::string ServerSession::respond(const std::string& payload)
{
    if (!m_waiting)
        return rejected(QStringLiteral("No command is waiting for input"));
    // The waiting state is cleared before the rerun so that a further question can set it again.
    WaitingCommand waiting = std::move(*m_waiting);
    m_waiting.reset();
    waiting.answers.append(latin1(payload));
    return runCommand(waiting.line, waiting.answers);
}

// The command stops at its question, having changed nothing.
std::string ServerSession::endCommand()
{
    if (!m_waiting)
        return rejected(QStringLiteral("No command is waiting for input"));
    m_waiting.reset();
    return ok();
}

// Any other request while a command waits ends the command and is not
// carried out.
std::string ServerSession::interruptWaitingCommand(std::int16_t command)
{
    m_waiting.reset();
    return aborted(QStringLiteral("Unexpected message type %1 while a command waits for input; the command "
                                  "has been ended")
                       .arg(command));
}

std::string ServerSession::call(const std::string& payload)
{
    PayloadReader reader(payload);
    std::string name;
    std::int16_t count = 0;
    // The payload is a name of 1 to 63 bytes and a non-negative int16 argument count. Then, for
    // each argument, comes an int32 length followed by padded bytes.
    if (!reader.shortString(name, kMaxSubroutineName) || name.empty() || !reader.int16(count) || count < 0)
        return malformed();
    QStringList args;
    for (int i = 0; i < count; ++i) {
        std::int32_t size = 0;
        std::string value;
        if (!reader.int32(size) || size < 0 || !reader.padded(static_cast<std::size_t>(size), value))
            return malformed();
        args << latin1(value);
    }
    // The arguments are copied before the call so that only those the subroutine changed are sent
    // back.
    const QStringList before = args;
    CommandBudget budget = commandBudget();
    CommandContext ctx = context(budget);
    const CallResult result = m_shared.registry.call(ctx, latin1(name), args);
    if (!result.ok)
        return aborted(result.error);
    PayloadWriter changed;
    // Each changed argument is written as its 1-based position, its length and its padded bytes.
    // With arguments "A" and "B" and only the second set to "XY", the reply holds 2, 2 and "XY".
    // The size check covers a call that leaves fewer arguments.
    for (int i = 0; i < count && i < args.size(); ++i) {
        if (args.at(i) == before.at(i))
            continue;
        const std::string value = bytesOf(args.at(i));
        changed.int16(i + 1).int32(static_cast<std::int32_t>(value.size())).padded(value);
    }
    return ok(changed.data());
}

} // namespace devserver
