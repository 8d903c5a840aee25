#pragma once

#include "packetcodec.h"
#include "tcpsocket.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qmclient {

// One client connection to a server: the protocol conversation behind the C
// interface. Every call leaves its outcome in error() and status(); failures
// made on this side (not connected, bad arguments, a dropped connection)
// answer the abort status (1) with status() -1, and so does a failure reply
// whose status value is 0. Each call starts by clearing both. After the connection drops
// every call fails at once. Not thread-safe: one thread per connection.
class Connection {
public:
    struct Reply {
        std::int16_t status = 0;
        std::int32_t value = 0;
        std::string payload;
    };

    enum class LockMode { None, Shared, Update };

    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A negative port means the port given in `host` as "name:port", else 4243.
    bool connect(const std::string& host, int port, const std::string& user,
                 const std::string& password, const std::string& account);
    bool isConnected() const { return m_socket.isValid(); }
    void disconnect();

    bool logto(std::string_view account);
    int open(std::string_view fileName); // file number, 0 when it failed
    void close(int fno);

    // Answers the server status (0 found, 2 not found, 4 locked, ...).
    int read(int fno, std::string_view id, LockMode lock, bool wait, std::string& record);
    void write(int fno, std::string_view id, std::string_view data, bool keepLock);
    void remove(int fno, std::string_view id, bool keepLock);
    void release(int fno, std::string_view id);
    int recordLock(int fno, std::string_view id, bool update, bool wait);

    void select(int fno, int listNo);
    std::optional<std::string> readNext(int listNo);
    std::optional<std::string> readList(int listNo);
    void clearSelect(int listNo);
    void selectIndex(int fno, std::string_view index, std::string_view value, int listNo);
    std::optional<std::string> selectLeftRight(int fno, std::string_view index, int listNo, bool right);
    void setLeftRight(int fno, std::string_view index, bool right);
    void markMapping(int fno, int state);

    // Answers the server status; `output` receives the payload.
    int execute(std::string_view command, std::string& output);
    int respond(std::string_view text, std::string& output);
    void endCommand();

    // Calls a subroutine. `args` go out and come back changed where the
    // subroutine changed them. False when the call failed.
    bool call(std::string_view name, std::vector<std::string>& args);

    const std::string& error() const { return m_error; }
    int status() const { return m_status; }
    void fail(std::string text);
    // Starts a call: clears the outcome of the one before.
    void begin();

    // Sends one request and waits for its reply; SV_ERROR replies fetch their
    // text. False when the connection failed (it is then closed).
    bool transact(std::int16_t command, std::string_view payload, Reply& reply);

private:
    bool checkConnected();
    bool checkId(std::string_view id);
    bool checkList(int listNo);
    std::optional<std::string> listReply(std::int16_t command, int listNo);
    bool exchange(std::int16_t command, std::string_view payload, Reply& reply);
    bool receiveReply(Reply& reply);
    bool waitForHandshake();
    bool login(const std::string& user, const std::string& password);
    void dropConnection(const std::string& why);
    // Sends a request whose reply only says success or failure.
    bool simple(std::int16_t command, std::string_view payload);

    qmproto::TcpSocket m_socket;
    qmproto::PacketDecoder m_decoder{qmproto::PacketDecoder::Kind::Response};
    std::string m_error;
    int m_status = 0;
};

} // namespace qmclient
