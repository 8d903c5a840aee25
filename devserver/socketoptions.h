#pragma once

#include <QString>

namespace devserver {

struct ServerSettings;

// The address of the peer of a connected socket ("127.0.0.1", "::1"), or
// "(unknown)".
QString peerAddress(int fd);

// Turns on TCP keepalive with the probe times of `settings`, so that a
// client that vanished without closing is noticed.
void enableKeepAlive(int fd, const ServerSettings& settings);

} // namespace devserver
