/*
 * Carries the client side of a request and reply conversation with the server over one TCP socket.
 * Each public call starts with begin(), checks its arguments locally and calls fail() on bad ones,
 * then builds a payload with PayloadWriter and hands it to simple() or transact(), which send
 * through exchange() and wait in receiveReply(). transact() copies the reply value into status()
 * and fills error() on failure replies, fetching the text with a second request for SvError. Any
 * send or receive failure goes through dropConnection(), which closes the socket so every later
 * call stops at checkConnected().
 */
#include "connection.h"

using namespace qmproto;

namespace qmclient {

namespace {

    constexpr int kConnectTimeoutMs = 10000;
    constexpr int kHandshakeTimeoutMs = 10000;
    constexpr std::size_t kMaxNameBytes = 255;

    // A host given as "name:port" (or "[address]:port") carries its own port,
    // used when the port argument is negative.
    void splitHostPort(std::string& host, int& port)
    {
        // The last colon is taken, so "[::1]:4243" splits at the colon before the port; "db:"
        // (nothing after the colon) is left as it is.
        const std::size_t colon = host.rfind(':');
        if (colon == std::string::npos || colon + 1 == host.size())
            return;
        const std::string digits = host.substr(colon + 1);
        // At most five digits keeps std::stoi from overflowing; a value such as 99999 still gets
        // through here and is refused by the range check in connect().
        if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return;
        std::string name = host.substr(0, colon);
        if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
            name = name.substr(1, name.size() - 2);
        else if (name.find(':') != std::string::npos)
            return; // a bare IPv6 address
        host = name;
        port = std::stoi(digits);
    }

    std::string fileAndId(int fno, std::string_view id)
    {
        // The id gets no length of its own; it is the last thing in the payload, after the int16
        // file number.
        return PayloadWriter().int16(fno).bytes(id).take();
    }

} // namespace

Connection::~Connection() { disconnect(); }

void Connection::begin()
{
    m_error.clear();
    m_status = 0;
}

void Connection::fail(std::string text)
{
    m_error = std::move(text);
    m_status = -1;
}

void Connection::dropConnection(const std::string& why)
{
    // Closing makes isConnected() false, so each later call fails at checkConnected() until
    // connect() succeeds again.
    m_socket.close();
    // A fresh decoder drops any partial reply bytes, so they cannot be mixed into the replies of a
    // later connection.
    m_decoder = PacketDecoder(PacketDecoder::Kind::Response);
    fail(why);
}

bool Connection::checkConnected()
{
    if (isConnected())
        return true;
    fail("Not connected");
    return false;
}

bool Connection::checkId(std::string_view id)
{
    if (!id.empty() && id.size() <= kMaxIdBytes)
        return true;
    fail(id.empty() ? "Empty record id" : "Record id longer than 255 bytes");
    return false;
}

bool Connection::checkList(int listNo)
{
    if (listNo >= 0 && listNo < kSelectLists)
        return true;
    fail("Invalid select list number " + std::to_string(listNo));
    return false;
}

bool Connection::receiveReply(Reply& reply)
{
    Packet packet;
    char buffer[65536];
    for (;;) {
        // Bytes already fed may hold a whole reply, so the decoder is asked first and the socket
        // is read only when it needs more.
        switch (m_decoder.next(packet)) {
        case PacketDecoder::Result::Complete:
            reply.status = packet.code;
            reply.value = packet.value;
            reply.payload = std::move(packet.payload);
            return true;
        case PacketDecoder::Result::Error:
            dropConnection("Malformed reply from server: " + m_decoder.error());
            return false;
        case PacketDecoder::Result::NeedMore:
            break;
        }
        const long n = m_socket.receive(buffer, sizeof buffer);
        // Zero is taken as the server closing the socket and a negative count as a receive error;
        // both end the connection.
        if (n <= 0) {
            dropConnection("Connection to server lost");
            return false;
        }
        m_decoder.feed(buffer, static_cast<std::size_t>(n));
    }
}

bool Connection::exchange(std::int16_t command, std::string_view payload, Reply& reply)
{
    if (!checkConnected())
        return false;
    // An oversized request fails without sending anything, so the connection stays usable.
    if (payload.size() + kRequestHeaderBytes > kMaxPacketBytes) {
        fail("Request too large");
        return false;
    }
    if (!m_socket.sendAll(encodeRequest(command, payload))) {
        dropConnection("Connection to server lost");
        return false;
    }
    return receiveReply(reply);
}

bool Connection::transact(std::int16_t command, std::string_view payload, Reply& reply)
{
    if (!exchange(command, payload, reply))
        return false;
    // The reply value becomes status() even on success; callers that need another status reset it
    // with begin().
    m_status = reply.value;
    if (reply.status == SvOnError) {
        m_error = reply.payload.empty() ? "Server error" : reply.payload;
    } else if (reply.status == SvError) {
        Reply text;
        // The SvError reply carries no text, so a second CmdGetError request fetches it; if that
        // exchange fails the connection has already been dropped and the first reply is lost to
        // the caller.
        if (!exchange(CmdGetError, {}, text))
            return false;
        m_error = text.payload.empty() ? "Request rejected by server" : text.payload;
    }
    // A failure always leaves a status, also when the server sent none.
    if ((reply.status == SvOnError || reply.status == SvError) && m_status == 0)
        m_status = -1;
    // True means only that a reply arrived; the caller still has to look at reply.status.
    return true;
}

bool Connection::simple(std::int16_t command, std::string_view payload)
{
    begin();
    Reply reply;
    if (!transact(command, payload, reply))
        return false;
    if (reply.status == SvOk)
        return true;
    // A refusal always leaves a text, so a caller that asks QMError after a
    // call that answers nothing sees that it failed.
    if (m_error.empty())
        m_error = "Request refused by server (status " + std::to_string(reply.status) + ")";
    if (m_status == 0)
        m_status = -1;
    return false;
}

bool Connection::waitForHandshake()
{
    char byte = 0;
    for (;;) {
        // Each byte waits up to kHandshakeTimeoutMs on its own; bytes other than kHandshakeByte
        // are thrown away and the wait starts over.
        const long n = m_socket.receive(&byte, 1, kHandshakeTimeoutMs);
        if (n <= 0)
            return false;
        if (byte == kHandshakeByte)
            return true;
    }
}

bool Connection::login(const std::string& user, const std::string& password)
{
    const std::string payload = PayloadWriter().shortString(user).shortString(password).take();
    Reply reply;
    if (!transact(CmdLogin, payload, reply))
        return false;
    if (reply.status == SvOk)
        return true;
    const std::string text = m_error.empty() ? "Login refused" : "Login refused: " + m_error;
    // A refused login closes the connection, so the caller is left unconnected with the server
    // text in error().
    dropConnection(text);
    return false;
}

bool Connection::connect(const std::string& hostAndPort, int port, const std::string& user,
    const std::string& password, const std::string& account)
{
    // Any earlier connection is ended first, sending it CmdQuit.
    disconnect();
    begin();
    std::string host = hostAndPort;
    if (port < 0)
        splitHostPort(host, port);
    // The port from the host string is used only when the argument was negative; otherwise the
    // argument wins and any ":port" stays in the host name.
    if (port < 0)
        port = kDefaultPort;
    if (port == 0 || port > 65535) {
        fail("Invalid port number " + std::to_string(port));
        return false;
    }
    if (user.empty() || user.size() > kMaxNameBytes || password.size() > kMaxNameBytes) {
        fail("Invalid user name or password length");
        return false;
    }
    if (account.empty() || account.size() > kMaxNameBytes) {
        fail("Invalid account name");
        return false;
    }
    std::string why;
    m_socket = TcpSocket::connectTo(host, port, kConnectTimeoutMs, why);
    if (!m_socket.isValid()) {
        fail(why);
        return false;
    }
    if (!waitForHandshake()) {
        dropConnection("No handshake from server");
        return false;
    }
    if (!login(user, password))
        return false;
    if (!logto(account)) {
        // disconnect() starts with begin(), which would clear the logto error, so the text is
        // saved first and set again afterwards.
        const std::string text = m_error;
        disconnect();
        fail(text);
        return false;
    }
    return true;
}

void Connection::disconnect()
{
    // The outcome is cleared even when nothing is connected, so the destructor and connect()
    // always leave status() at 0.
    begin();
    if (!isConnected())
        return;
    // The result of sending CmdQuit is not checked; the socket is closed either way.
    m_socket.sendAll(encodeRequest(CmdQuit));
    m_socket.close();
    m_decoder = PacketDecoder(PacketDecoder::Kind::Response);
}

bool Connection::logto(std::string_view account)
{
    if (account.empty() || account.size() > kMaxNameBytes) {
        fail("Invalid account name");
        return false;
    }
    return simple(CmdAccount, account);
}

int Connection::open(std::string_view fileName)
{
    begin();
    if (fileName.empty() || fileName.size() > kMaxNameBytes) {
        fail("Invalid file name");
        return 0;
    }
    Reply reply;
    if (!transact(CmdOpen, fileName, reply))
        return 0;
    if (reply.status == SvElse)
        m_error = "File not found: " + std::string(fileName); // the ELSE reply carries no text
    if (reply.status != SvOk)
        return 0;
    PayloadReader reader(reply.payload);
    std::int16_t fno = 0;
    // A file number of zero or below is never handed out, since 0 is what this method answers on
    // failure.
    if (!reader.int16(fno) || fno <= 0) {
        fail("Bad reply to open");
        return 0;
    }
    return fno;
}

void Connection::close(int fno) { simple(CmdClose, PayloadWriter().int16(fno).data()); }

int Connection::read(int fno, std::string_view id, LockMode lock, bool wait, std::string& record)
{
    begin();
    record.clear();
    if (!checkId(id))
        return SvOnError;
    std::int16_t command = CmdRead;
    // A shared lock maps to CmdReadL, or to CmdReadLW when the call should wait for the lock;
    // update locks map the same way to CmdReadU and CmdReadUW.
    if (lock == LockMode::Shared)
        command = wait ? CmdReadLW : CmdReadL;
    else if (lock == LockMode::Update)
        command = wait ? CmdReadUW : CmdReadU;
    Reply reply;
    if (!transact(command, fileAndId(fno, id), reply))
        return SvOnError;
    if (reply.status == SvOk)
        record = std::move(reply.payload);
    // A local failure answers SvOnError, the same as a failure reply, with error() telling which.
    return reply.status;
}

void Connection::write(int fno, std::string_view id, std::string_view data, bool keepLock)
{
    begin();
    if (!checkId(id))
        return;
    // Unlike fileAndId, the id gets an explicit int16 length here, because the record data follows
    // it in the same payload.
    const std::string payload
        = PayloadWriter().int16(fno).int16(static_cast<std::int32_t>(id.size())).bytes(id).bytes(data).take();
    simple(keepLock ? CmdWriteU : CmdWrite, payload);
}

void Connection::remove(int fno, std::string_view id, bool keepLock)
{
    begin();
    if (checkId(id))
        simple(keepLock ? CmdDeleteU : CmdDelete, fileAndId(fno, id));
}

void Connection::release(int fno, std::string_view id)
{
    begin();
    // Only the length is checked, so an empty id is passed on to the server.
    if (id.size() > kMaxIdBytes) {
        fail("Record id longer than 255 bytes");
        return;
    }
    simple(CmdRelease, fileAndId(fno, id));
}

int Connection::recordLock(int fno, std::string_view id, bool update, bool wait)
{
    begin();
    if (!checkId(id))
        return SvOnError;
    // Bit 0 asks for an update lock and bit 1 for no waiting; update with no wait gives flags 3, a
    // shared lock that waits gives 0.
    const int flags = (update ? 1 : 0) | (wait ? 0 : 2);
    Reply reply;
    if (!transact(CmdLockRecord, PayloadWriter().int16(fno).int16(flags).bytes(id).data(), reply))
        return SvOnError;
    return reply.status;
}

void Connection::select(int fno, int listNo)
{
    begin();
    if (checkList(listNo))
        simple(CmdSelect, PayloadWriter().int16(fno).int16(listNo).data());
}

std::optional<std::string> Connection::readNext(int listNo) { return listReply(CmdReadNext, listNo); }

std::optional<std::string> Connection::readList(int listNo) { return listReply(CmdReadList, listNo); }

// An exhausted or empty list answers SV_ON_ERROR: an empty string, not a failure.
std::optional<std::string> Connection::listReply(std::int16_t command, int listNo)
{
    begin();
    Reply reply;
    if (!checkList(listNo) || !transact(command, PayloadWriter().int16(listNo).data(), reply))
        return std::nullopt;
    if (reply.status == SvOnError) {
        // transact() has already put the reply value into status() and the reply text into
        // error(); both are cleared again.
        begin(); // an exhausted list is no failure
        return std::string();
    }
    if (reply.status != SvOk)
        return std::nullopt;
    return std::move(reply.payload);
}

void Connection::clearSelect(int listNo)
{
    begin();
    if (checkList(listNo))
        simple(CmdClearSelect, PayloadWriter().int16(listNo).data());
}

void Connection::selectIndex(int fno, std::string_view index, std::string_view value, int listNo)
{
    begin();
    if (checkList(listNo))
        simple(CmdSelectIndex,
            PayloadWriter().int16(fno).int16(listNo).shortString(index).shortString(value).data());
}

std::optional<std::string> Connection::selectLeftRight(
    int fno, std::string_view index, int listNo, bool right)
{
    begin();
    Reply reply;
    if (!checkList(listNo)
        || !transact(right ? CmdSelectRight : CmdSelectLeft,
            PayloadWriter().int16(fno).int16(listNo).bytes(index).data(), reply)
        || reply.status != SvOk)
        return std::nullopt;
    return std::move(reply.payload);
}

void Connection::setLeftRight(int fno, std::string_view index, bool right)
{
    simple(right ? CmdSetRight : CmdSetLeft, PayloadWriter().int16(fno).bytes(index).data());
}

void Connection::markMapping(int fno, int state)
{
    // Any nonzero state is sent as 1.
    simple(CmdMarkMapping, PayloadWriter().int16(fno).int16(state ? 1 : 0).data());
}

int Connection::execute(std::string_view command, std::string& output)
{
    begin();
    output.clear();
    Reply reply;
    if (!transact(CmdExecute, command, reply))
        return SvOnError;
    // The payload is handed over whatever the status, so output from a failed command still
    // reaches the caller.
    output = std::move(reply.payload);
    return reply.status;
}

int Connection::respond(std::string_view text, std::string& output)
{
    begin();
    output.clear();
    Reply reply;
    if (!transact(CmdRespond, text, reply))
        return SvOnError;
    output = std::move(reply.payload);
    return reply.status;
}

void Connection::endCommand() { simple(CmdEndCommand, {}); }

bool Connection::call(std::string_view name, std::vector<std::string>& args)
{
    begin();
    // A name of more than 63 bytes is refused locally.
    if (name.empty() || name.size() > 63) {
        fail("Invalid subroutine name");
        return false;
    }
    if (args.size() > static_cast<std::size_t>(kMaxCallArguments)) {
        fail("Too many arguments");
        return false;
    }
    PayloadWriter request;
    request.shortString(name).int16(static_cast<std::int32_t>(args.size()));
    for (const std::string& arg : args)
        request.int32(static_cast<std::int32_t>(arg.size())).padded(arg);
    Reply reply;
    if (!transact(CmdCall, request.data(), reply) || reply.status != SvOk)
        return false;
    PayloadReader reader(reply.payload);
    while (!reader.atEnd()) {
        std::int16_t number = 0;
        std::int32_t size = 0;
        std::string value;
        // Each reply entry is an int16 argument number from 1, an int32 size and a padded value;
        // an entry with number 2 replaces args[1].
        if (!reader.int16(number) || !reader.int32(size) || number < 1
            || static_cast<std::size_t>(number) > args.size() || size < 0
            || !reader.padded(static_cast<std::size_t>(size), value)) {
            // Entries read before the bad one have already replaced their arguments and stay
            // replaced.
            fail("Malformed reply to call");
            return false;
        }
        args[static_cast<std::size_t>(number) - 1] = std::move(value);
    }
    return true;
}

} // namespace qmclient
