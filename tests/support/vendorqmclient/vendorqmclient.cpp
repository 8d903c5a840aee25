// A stand-in for the vendor's OpenQM client library that really talks to a
// server (over our own protocol code), so that whole-chain tests can run
// with the vendor's habits. Built in both binding forms: exports with a
// leading underscore, or without. What it copies from the vendor's library:
// - QMError answers a buffer the library keeps per session; it is never the
//   caller's;
// - QMFree aborts the process on any pointer it did not hand out, as the C
//   library's free() does ("free(): invalid pointer");
// - QMCall copies returned values into the caller's buffers without knowing
//   their size; where the vendor's library would write past a buffer (one of
//   32,768 bytes, or the argument's own length + 1 when longer), this one
//   aborts instead;
// - no length-aware variants, and writes, deletes and releases answer
//   nothing.
#include "connection.h"
#include "dynarrayops.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#ifdef VENDOR_QM_DECORATED
#define ENTRY(name) _##name
#else
#define ENTRY(name) name
#endif

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kSessions = 4;
constexpr std::size_t kCallBuffer = 32768;
constexpr std::size_t kErrorBuffer = 512;

struct Library {
    std::array<qmclient::Connection, kSessions> sessions;
    std::array<std::array<char, kErrorBuffer>, kSessions> errorTexts {};
    std::set<void*> handedOut;
    int current = 0;
    std::mutex mutex;
};

Library& L()
{
    static Library library;
    return library;
}

qmclient::Connection& Current() { return L().sessions[std::size_t(L().current)]; }

std::string Text(const char* p) { return p ? std::string(p) : std::string(); }

char* Give(const std::string& text)
{
    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    L().handedOut.insert(buffer);
    return buffer;
}

[[noreturn]] void Abort(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

} // namespace

EXPORT int ENTRY(QMConnect)(char* host, int port, char* user, char* password, char* account)
{
    std::lock_guard lock(L().mutex);
    for (int slot = 0; slot < kSessions; ++slot) {
        if (L().sessions[std::size_t(slot)].isConnected())
            continue;
        if (!L().sessions[std::size_t(slot)].connect(
                Text(host), port, Text(user), Text(password), Text(account))) {
            L().current = slot; // the reason is read from this session's text
            return 0;
        }
        L().current = slot;
        return 1;
    }
    return 0;
}

EXPORT int ENTRY(QMConnected)()
{
    std::lock_guard lock(L().mutex);
    return Current().isConnected() ? 1 : 0;
}

EXPORT void ENTRY(QMDisconnect)()
{
    std::lock_guard lock(L().mutex);
    Current().disconnect();
}

EXPORT int ENTRY(QMGetSession)()
{
    std::lock_guard lock(L().mutex);
    return L().current;
}

EXPORT int ENTRY(QMSetSession)(int session)
{
    std::lock_guard lock(L().mutex);
    if (session < 0 || session >= kSessions)
        return 0;
    L().current = session;
    return 1;
}

EXPORT int ENTRY(QMOpen)(char* name)
{
    std::lock_guard lock(L().mutex);
    return Current().open(Text(name));
}

EXPORT void ENTRY(QMClose)(int fno)
{
    std::lock_guard lock(L().mutex);
    Current().close(fno);
}

namespace {

char* ReadWith(qmclient::Connection::LockMode mode, int fno, char* id, int wait, int* err)
{
    std::lock_guard lock(L().mutex);
    std::string record;
    *err = Current().read(fno, Text(id), mode, wait != 0, record);
    return Give(record);
}

} // namespace

EXPORT char* ENTRY(QMRead)(int fno, char* id, int* err)
{
    return ReadWith(qmclient::Connection::LockMode::None, fno, id, 0, err);
}

EXPORT char* ENTRY(QMReadL)(int fno, char* id, int wait, int* err)
{
    return ReadWith(qmclient::Connection::LockMode::Shared, fno, id, wait, err);
}

EXPORT char* ENTRY(QMReadu)(int fno, char* id, int wait, int* err)
{
    return ReadWith(qmclient::Connection::LockMode::Update, fno, id, wait, err);
}

EXPORT void ENTRY(QMWrite)(int fno, char* id, char* data)
{
    std::lock_guard lock(L().mutex);
    Current().write(fno, Text(id), Text(data), false);
}

EXPORT void ENTRY(QMWriteu)(int fno, char* id, char* data)
{
    std::lock_guard lock(L().mutex);
    Current().write(fno, Text(id), Text(data), true);
}

EXPORT void ENTRY(QMDelete)(int fno, char* id)
{
    std::lock_guard lock(L().mutex);
    Current().remove(fno, Text(id), false);
}

EXPORT void ENTRY(QMDeleteu)(int fno, char* id)
{
    std::lock_guard lock(L().mutex);
    Current().remove(fno, Text(id), true);
}

EXPORT void ENTRY(QMRelease)(int fno, char* id)
{
    std::lock_guard lock(L().mutex);
    Current().release(fno, Text(id));
}

EXPORT void ENTRY(QMSelect)(int fno, int listNo)
{
    std::lock_guard lock(L().mutex);
    Current().select(fno, listNo);
}

EXPORT char* ENTRY(QMReadList)(int listNo)
{
    std::lock_guard lock(L().mutex);
    const auto list = Current().readList(listNo);
    return list ? Give(*list) : nullptr;
}

EXPORT char* ENTRY(QMReadNext)(short listNo)
{
    std::lock_guard lock(L().mutex);
    const auto id = Current().readNext(listNo);
    return id ? Give(*id) : nullptr;
}

EXPORT void ENTRY(QMClearSelect)(int listNo)
{
    std::lock_guard lock(L().mutex);
    Current().clearSelect(listNo);
}

EXPORT char* ENTRY(QMExecute)(char* cmd, int* err)
{
    std::lock_guard lock(L().mutex);
    std::string output;
    *err = Current().execute(Text(cmd), output);
    return Give(output);
}

EXPORT char* ENTRY(QMRespond)(char* text, int* err)
{
    std::lock_guard lock(L().mutex);
    std::string output;
    *err = Current().respond(Text(text), output);
    return Give(output);
}

EXPORT void ENTRY(QMEndCommand)()
{
    std::lock_guard lock(L().mutex);
    Current().endCommand();
}

EXPORT int ENTRY(QMStatus)()
{
    std::lock_guard lock(L().mutex);
    return Current().status();
}

EXPORT char* ENTRY(QMError)()
{
    std::lock_guard lock(L().mutex);
    auto& buffer = L().errorTexts[std::size_t(L().current)];
    std::snprintf(buffer.data(), buffer.size(), "%s", Current().error().c_str());
    return buffer.data();
}

EXPORT void ENTRY(QMFree)(void* p)
{
    std::lock_guard lock(L().mutex);
    if (!L().handedOut.erase(p))
        Abort("free(): invalid pointer");
    std::free(p);
}

EXPORT char* ENTRY(QMExtract)(char* src, int fno, int vno, int svno)
{
    std::lock_guard lock(L().mutex);
    return Give(qmclient::dynarray::extract(Text(src), fno, vno, svno));
}

EXPORT void ENTRY(QMCall)(char* name, short argc, ...)
{
    std::vector<char*> buffers;
    va_list list;
    va_start(list, argc);
    for (int i = 0; i < argc; ++i)
        buffers.push_back(va_arg(list, char*));
    va_end(list);

    std::lock_guard lock(L().mutex);
    std::vector<std::string> args;
    for (char* buffer : buffers)
        args.push_back(Text(buffer));
    const std::vector<std::string> before = args;
    if (!Current().call(Text(name), args))
        return;
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        if (args[i] == before[i])
            continue;
        if (args[i].size() + 1 > std::max(kCallBuffer, before[i].size() + 1))
            Abort("QMCall: a returned value would overrun the caller's buffer");
        std::memcpy(buffers[i], args[i].c_str(), args[i].size() + 1);
    }
}
