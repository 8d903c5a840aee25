#pragma once

#include "tcpsocket.h"

namespace devserver {

struct ServerShared;

// Serves one accepted connection until the client quits, the socket closes,
// or a malformed packet arrives: sends the handshake byte, then decodes
// requests and sends the replies of a ServerSession.
void serveConnection(qmproto::TcpSocket& socket, ServerShared& shared);

} // namespace devserver
