#pragma once

#include "account.h"
#include "commandregistry.h"
#include "selectlists.h"

#include "packetcodec.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct ServerShared;

// The server side of one connection, without the socket: it takes one
// request packet at a time and answers the reply bytes. A malformed request,
// a request before login, too many failed logins or QUIT make it finished();
// the connection is then closed after the reply is sent. Its locks are
// released when it is destroyed.
class ServerSession {
public:
    // `peerGone` is asked while a request waits for a lock or runs a
    // command; `peerAddress` names the client in the log and counts its
    // failed logins.
    ServerSession(ServerShared& shared, std::function<bool()> peerGone = {}, QString peerAddress = {});
    ~ServerSession();
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    // Takes the request's payload (a large record is moved, not copied).
    std::string handle(qmproto::Packet request);
    bool finished() const { return m_finished; }
    int userNumber() const { return m_userNumber; }
    bool isLoggedIn() const { return m_loggedIn; }

private:
    struct OpenedFile {
        DirectoryFile file;
        bool open = false;
        bool markMapping = true;
    };

    std::string dispatch(std::int16_t command, std::string& payload);

    // Replies
    std::string ok(const std::string& payload = {}, std::int32_t value = 0);
    std::string rejected(const QString& text);          // SV_ERROR, text kept for GETERROR
    std::string aborted(const QString& text);           // SV_ON_ERROR
    std::string malformed();                            // SV_ON_ERROR and finished
    std::string notFound(std::int32_t value);           // SV_ELSE

    // Connection and account
    std::string login(const std::string& payload);
    std::string failedLogin(const QString& user);
    void pauseUnlessStopping(std::chrono::milliseconds pause) const;
    std::string logto(const std::string& payload);

    // Files and records
    OpenedFile* fileFor(std::int16_t fno);
    std::string invalidFileNumber(); // the answer when fileFor finds nothing
    std::string openFile(const std::string& payload);
    std::string closeFile(const std::string& payload);
    std::string read(std::int16_t command, const std::string& payload);
    std::string write(bool keepLock, std::string& payload);
    std::string remove(bool keepLock, const std::string& payload);
    std::string release(const std::string& payload);
    std::string lockRecord(const std::string& payload);
    std::string recordLocked(const std::string& payload);
    std::string markMapping(const std::string& payload);
    int takeLock(const OpenedFile& file, const QString& id, bool update, bool wait);

    // Lists, commands, subroutines
    std::string select(const std::string& payload);
    std::string listRequest(std::int16_t command, const std::string& payload);
    std::string execute(const std::string& payload);
    std::string runCommand(const QString& line, const QStringList& answers);
    std::string respond(const std::string& payload);
    std::string endCommand();
    std::string interruptWaitingCommand(std::int16_t command);
    std::string call(const std::string& payload);
    CommandContext context(CommandBudget& budget);
    CommandBudget commandBudget() const;

    ServerShared& m_shared;
    std::function<bool()> m_peerGone;
    QString m_peerAddress;
    int m_userNumber;
    QString m_userName;
    bool m_loggedIn = false;
    int m_failedLogins = 0;
    bool m_finished = false;
    QString m_lastError;
    std::optional<Account> m_account;
    std::vector<OpenedFile> m_files; // file number = index + 1
    SelectLists m_lists;
    QHash<QString, QString> m_keptTexts; // for subroutines, between calls

    // A command that waits for the client's answer: it runs again from the
    // start with the answers given so far and the new one.
    struct WaitingCommand {
        QString line;
        QStringList answers;
    };
    std::optional<WaitingCommand> m_waiting;
};

} // namespace devserver
