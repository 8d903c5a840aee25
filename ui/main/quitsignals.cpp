/*
 * Routes SIGTERM and SIGHUP through a nonblocking socket pair: the handler writes the signal
 * number as one byte into one end, and a QSocketNotifier on the other end calls readSignal in the
 * event loop, which emits received for each byte matching a watched signal. The sockets and the
 * saved old handlers are process-wide, so an instance made while the sockets are open sets nothing
 * up.
 */
#include "quitsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is written by the handler, [1] read by the notifier.
int gSocket[2] = { -1, -1 };
struct sigaction gOldTerm, gOldHup;
const int kSignals[] = { SIGTERM, SIGHUP };

void writeSignalNumber(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Nothing else is safe here; a full socket drops the byte, and the
    // signals already waiting there serve as well.
    [[maybe_unused]] const ssize_t written = ::write(gSocket[0], &byte, 1);
    // errno is restored so the interrupted code does not see a value changed by write.
    errno = savedErrno;
}

bool setNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0
        && ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

void closeSockets()
{
    for (int& fd : gSocket) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace

TQuitSignals::TQuitSignals(QObject* parent)
    : QObject(parent)
{
    if (gSocket[0] >= 0)
        return; // another one watches already
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSocket) != 0) {
        gSocket[0] = gSocket[1] = -1;
        return;
    }
    if (!setNonBlocking(gSocket[0]) || !setNonBlocking(gSocket[1])) {
        closeSockets();
        return;
    }
    struct sigaction action = {};
    action.sa_handler = writeSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // If either handler cannot be installed, SIGTERM's old handler is put back and the sockets are
    // closed, leaving isWatching false.
    if (::sigaction(SIGTERM, &action, &gOldTerm) != 0 || ::sigaction(SIGHUP, &action, &gOldHup) != 0) {
        ::sigaction(SIGTERM, &gOldTerm, nullptr);
        closeSockets();
        return;
    }
    fNotifier = new QSocketNotifier(gSocket[1], QSocketNotifier::Read, this);
    connect(fNotifier, &QSocketNotifier::activated, this, &TQuitSignals::readSignal);
}

TQuitSignals::~TQuitSignals()
{
    if (!fNotifier)
        return;
    ::sigaction(SIGTERM, &gOldTerm, nullptr);
    ::sigaction(SIGHUP, &gOldHup, nullptr);
    delete fNotifier;
    fNotifier = nullptr;
    closeSockets();
}

void TQuitSignals::readSignal()
{
    unsigned char byte = 0;
    // The loop drains every waiting byte, since one notification can cover several signals; the
    // nonblocking read ends it once the socket is empty.
    while (::read(gSocket[1], &byte, 1) == 1) {
        for (const int watched : kSignals) {
            if (byte == watched)
                emit received(watched);
        }
    }
}
