// libFuzzer target: the requests of a logged-in session. Each input is a
// run of requests (a code byte, a two-byte length, that many payload bytes)
// handled by a fresh session logged in to an account with a file, whose
// every reply must be one whole response packet.
#include "account.h"
#include "commandregistry.h"
#include "packetcodec.h"
#include "serversession.h"
#include "servershared.h"
#include "userstore.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

using namespace qmproto;

namespace {

constexpr const char* kUser = "fuzz";
constexpr const char* kPassword = "fuzz";

// The users file with a hash of the least cost, so that every input can log
// in afresh without a real password check's time and memory.
void writeCheapUser(const QString& root)
{
    char hash[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0
        || crypto_pwhash_str(hash, kPassword, 4, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
        __builtin_trap();
    QFile users(devserver::UserStore(root).path());
    if (!users.open(QIODevice::WriteOnly))
        __builtin_trap();
    users.write(QByteArray(kUser) + ':' + QByteArray(hash) + '\n');
}

devserver::ServerShared& shared()
{
    static QTemporaryDir root;
    static devserver::ServerShared* instance = [] {
        const auto account = devserver::Account::create(root.path(), QStringLiteral("DEMO"));
        if (!account || !account->createFile(QStringLiteral("ITEMS")))
            __builtin_trap();
        account->openFile(QStringLiteral("ITEMS"))->write(QStringLiteral("R1"), QStringLiteral("a"));
        writeCheapUser(root.path());
        devserver::ServerSettings settings;
        settings.failedLoginDelay = {};
        settings.commandLimits.time = std::chrono::milliseconds(500);
        settings.commandLimits.stringBytes = qint64(16) << 20;
        auto* made = new devserver::ServerShared(root.path(), settings);
        devserver::registerAllCommands(made->registry);
        return made;
    }();
    return *instance;
}

std::int16_t send(devserver::ServerSession& session, std::int16_t code, std::string payload)
{
    const std::string reply = session.handle(Packet { code, 0, std::move(payload) });
    if (reply.empty())
        return -1; // a finished session answers nothing
    PacketDecoder decoder(PacketDecoder::Kind::Response);
    decoder.feed(reply);
    Packet packet;
    if (decoder.next(packet) != PacketDecoder::Result::Complete || decoder.pending() != 0)
        __builtin_trap();
    return packet.code;
}

bool waits(std::int16_t code) { return code == CmdReadLW || code == CmdReadUW || code == CmdLockRecord; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    devserver::ServerSession session(shared());
    if (send(session, CmdLogin, PayloadWriter().shortString(kUser).shortString(kPassword).take()) != SvOk
        || send(session, CmdAccount, "DEMO") != SvOk)
        __builtin_trap();
    send(session, CmdOpen, "ITEMS"); // an earlier input may have deleted it
    std::size_t at = 0;
    while (at + 3 <= size && !session.finished()) {
        const auto code = static_cast<std::int16_t>(data[at] % 48);
        std::size_t length = data[at + 1] | (std::size_t(data[at + 2]) << 8);
        at += 3;
        length = std::min(length, size - at);
        std::string payload(reinterpret_cast<const char*>(data + at), length);
        at += length;
        if (waits(code) || code == CmdLogin)
            continue; // waits are for a second session; logging in is done
        send(session, code, std::move(payload));
    }
    return 0;
}
