#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qmproto {

// An owned TCP socket that only moves bytes. Sends never raise SIGPIPE.
class TcpSocket {
public:
    TcpSocket() = default;
    explicit TcpSocket(int fd) : m_fd(fd) {}
    ~TcpSocket();
    TcpSocket(TcpSocket&& other) noexcept;
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Connects within `timeoutMs`; on failure the socket is invalid and
    // `error` says why.
    static TcpSocket connectTo(const std::string& host, int port, int timeoutMs, std::string& error);

    bool isValid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    bool sendAll(std::string_view data);

    // Waits up to `timeoutMs` (-1: no limit) for bytes and reads what is
    // there. Answers the count, 0 when the peer closed, -1 on error or timeout.
    long receive(char* buffer, std::size_t size, int timeoutMs = -1);

    void setNoDelay();
    // Wakes a thread blocked in receive (it then sees the end of the stream).
    void shutdown();
    void close();

private:
    int m_fd = -1;
};

} // namespace qmproto
