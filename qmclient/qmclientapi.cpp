// The C entry points: each takes the library lock, forwards to the current
// Connection and copies results into buffers that QMFree releases; only
// QMError answers the session's own text, which stays the library's. No
// exception leaves this file.
#include "qmclient.h"

#include "dynarrayops.h"
#include "patternmatch.h"
#include "sessiontable.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

using qmclient::Connection;
using qmclient::SessionTable;

namespace {

// Smallest buffer that QMCall assumes each argument has.
constexpr std::size_t kCallBufferBytes = 32768;

std::string text(const char* p)
{
    // A null C string counts as empty, so no entry point hands a null to std::string.
    return p ? std::string(p) : std::string();
}

std::string bytes(const char* p, int len)
{
    // Takes exactly len bytes, embedded NULs included; a null pointer or a len of 0 or less gives
    // an empty record.
    return p && len > 0 ? std::string(p, static_cast<std::size_t>(len)) : std::string();
}

char* copyOut(const std::string& s, int* len = nullptr)
{
    // Allocated with malloc so that QMFree's std::free releases it. The trailing NUL lets the
    // plain entry points treat the result as a C string, while the length-aware ones report the
    // true size. On allocation failure the answer is null and the length reported is 0.
    char* out = static_cast<char*>(std::malloc(s.size() + 1));
    if (out) {
        std::memcpy(out, s.data(), s.size());
        out[s.size()] = '\0';
    }
    if (len)
        *len = out ? static_cast<int>(s.size()) : 0;
    return out;
}

void setErr(int* err, int value)
{
    if (err)
        *err = value;
}

// Runs `body` on the current session under the library lock; an exception
// becomes a failure of that session and the answer `fallback`.
template <typename Result, typename Body>
Result guarded(Result fallback, Body body)
{
    // Every session entry point comes through here, so this one mutex serialises all threads in
    // the library.
    SessionTable& table = SessionTable::instance();
    std::lock_guard lock(table.mutex());
    try {
        return body(table);
    } catch (const std::exception& e) {
        // The exception is recorded against the current session, where QMError and QMStatus will
        // show it.
        table.current().fail(std::string("Internal error: ") + e.what());
    } catch (...) {
        table.current().fail("Internal error");
    }
    return fallback;
}

template <typename Body>
void guardedVoid(Body body)
{
    // The 0 is only a placeholder result for guarded's type.
    guarded(0, [&](SessionTable& table) {
        body(table.current());
        return 0;
    });
}

char* readRecord(int fno, const char* id, Connection::LockMode mode, int wait, int* len, int* err)
{
    return guarded<char*>(nullptr, [&](SessionTable& table) {
        std::string record;
        // The read's code goes to err whatever it is, and a buffer is allocated even for an empty
        // or failed read.
        setErr(err, table.current().read(fno, text(id), mode, wait != 0, record));
        return copyOut(record, len);
    });
}

char* runCommand(bool respond, const char* line, int* len, int* err)
{
    return guarded<char*>(nullptr, [&](SessionTable& table) {
        std::string output;
        Connection& c = table.current();
        // Both paths fill `output`, and it is copied out whatever code they answer.
        setErr(err, respond ? c.respond(text(line), output) : c.execute(text(line), output));
        return copyOut(output, len);
    });
}

char* optionalOut(const std::optional<std::string>& value)
{
    // A missing value answers null, so callers can tell no entry apart from an empty one.
    return value ? copyOut(*value) : nullptr;
}

// Copies returned CALL arguments into the caller's buffers, never past them.
void copyCallResults(Connection& c, const std::string& name, const std::vector<std::string>& before,
                     const std::vector<std::string>& after, const std::vector<char*>& buffers)
{
    std::string losses;
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        // Null buffers and arguments the call left unchanged are skipped, so those caller buffers
        // are not rewritten.
        if (!buffers[i] || after[i] == before[i])
            continue;
        // Each buffer holds 32768 bytes or its original text plus NUL, whichever is larger. An
        // argument that came in with 40000 bytes can take back 40000.
        const std::size_t capacity = std::max(kCallBufferBytes, before[i].size() + 1);
        const std::size_t n = std::min(after[i].size(), capacity - 1);
        std::memcpy(buffers[i], after[i].data(), n);
        buffers[i][n] = '\0';
        if (n < after[i].size())
            losses += (losses.empty() ? "" : ", ") + std::to_string(i + 1);
    }
    // Reported only after every copy, so each value is delivered as far as it fits.
    if (!losses.empty())
        c.fail("Returned value of argument " + losses + " of " + name
               + " truncated to its buffer");
}

// Runs a local helper; an exception (out of memory) answers `fallback`.
template <typename Result, typename Body>
Result local(Result fallback, Body body)
{
    // Local helpers run without the library lock since they touch no session.
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

} // namespace

extern "C" {

int QMConnect(char* host, int port, char* user, char* password, char* account)
{
    return guarded(0, [&](SessionTable& table) {
        // The new connection uses a free slot, so the current session is unchanged unless
        // connecting succeeds.
        const int slot = table.freeSlot();
        if (slot < 0) {
            table.current().fail("Too many sessions");
            return 0;
        }
        Connection& c = table.at(slot);
        if (!c.connect(text(host), port, text(user), text(password), text(account))) {
            const std::string why = c.error();
            // The failure is reported on the current session rather than the slot that tried,
            // because makeCurrent runs only on success.
            table.current().fail(why);
            return 0;
        }
        table.makeCurrent(slot);
        return 1;
    });
}

int QMConnectLocal(char*)
{
    return guarded(0, [](SessionTable& table) {
        // Always fails, setting the current session's error.
        table.current().fail("Local connections are not supported");
        return 0;
    });
}

int QMConnected(void)
{
    return guarded(0, [](SessionTable& table) { return table.current().isConnected() ? 1 : 0; });
}

void QMDisconnect(void)
{
    guardedVoid([](Connection& c) { c.disconnect(); });
}

void QMDisconnectAll(void)
{
    guarded(0, [](SessionTable& table) {
        table.disconnectAll();
        return 0;
    });
}

int QMGetSession(void)
{
    return guarded(0, [](SessionTable& table) { return table.currentIndex(); });
}

// Answers 1 only when select accepts the number; otherwise the current session keeps its place and
// takes the error.
int QMSetSession(int session)
{
    return guarded(0, [&](SessionTable& table) {
        if (table.select(session)) {
            table.current().begin();
            return 1;
        }
        table.current().fail("Invalid session number " + std::to_string(session));
        return 0;
    });
}

int QMLogto(char* account)
{
    return guarded(0, [&](SessionTable& table) { return table.current().logto(text(account)) ? 1 : 0; });
}

int QMOpen(char* file)
{
    return guarded(0, [&](SessionTable& table) { return table.current().open(text(file)); });
}

void QMClose(int fno)
{
    guardedVoid([&](Connection& c) { c.close(fno); });
}

char* QMRead(int fno, char* id, int* err)
{
    return readRecord(fno, id, Connection::LockMode::None, 0, nullptr, err);
}

char* QMReadl(int fno, char* id, int wait, int* err)
{
    return readRecord(fno, id, Connection::LockMode::Shared, wait, nullptr, err);
}

// Second spelling bound by name; it behaves exactly as QMReadl.
char* QMReadL(int fno, char* id, int wait, int* err)
{
    return QMReadl(fno, id, wait, err);
}

char* QMReadu(int fno, char* id, int wait, int* err)
{
    return readRecord(fno, id, Connection::LockMode::Update, wait, nullptr, err);
}

char* QMReadN(int fno, char* id, int* len, int* err)
{
    return readRecord(fno, id, Connection::LockMode::None, 0, len, err);
}

char* QMReadlN(int fno, char* id, int wait, int* len, int* err)
{
    return readRecord(fno, id, Connection::LockMode::Shared, wait, len, err);
}

char* QMReaduN(int fno, char* id, int wait, int* len, int* err)
{
    return readRecord(fno, id, Connection::LockMode::Update, wait, len, err);
}

void QMWrite(int fno, char* id, char* data)
{
    guardedVoid([&](Connection& c) { c.write(fno, text(id), text(data), false); });
}

void QMWriteu(int fno, char* id, char* data)
{
    guardedVoid([&](Connection& c) { c.write(fno, text(id), text(data), true); });
}

void QMWriteN(int fno, char* id, char* data, int len)
{
    guardedVoid([&](Connection& c) { c.write(fno, text(id), bytes(data, len), false); });
}

void QMWriteuN(int fno, char* id, char* data, int len)
{
    guardedVoid([&](Connection& c) { c.write(fno, text(id), bytes(data, len), true); });
}

void QMDelete(int fno, char* id)
{
    guardedVoid([&](Connection& c) { c.remove(fno, text(id), false); });
}

void QMDeleteu(int fno, char* id)
{
    guardedVoid([&](Connection& c) { c.remove(fno, text(id), true); });
}

void QMRelease(int fno, char* id)
{
    guardedVoid([&](Connection& c) { c.release(fno, text(id)); });
}

int QMRecordlock(int fno, char* id, int update, int wait)
{
    return guarded(0, [&](SessionTable& table) {
        // Only SvOk counts as success, so a lock held elsewhere and any other status both answer
        // 0.
        return table.current().recordLock(fno, text(id), update != 0, wait != 0) == qmproto::SvOk ? 1 : 0;
    });
}

void QMMarkMapping(int fno, int state)
{
    guardedVoid([&](Connection& c) { c.markMapping(fno, state); });
}

void QMSelect(int fno, int listno)
{
    guardedVoid([&](Connection& c) { c.select(fno, listno); });
}

char* QMReadList(int listno)
{
    return guarded<char*>(nullptr, [&](SessionTable& table) { return optionalOut(table.current().readList(listno)); });
}

char* QMReadNext(short listno)
{
    return guarded<char*>(nullptr, [&](SessionTable& table) { return optionalOut(table.current().readNext(listno)); });
}

void QMClearSelect(int listno)
{
    guardedVoid([&](Connection& c) { c.clearSelect(listno); });
}

void QMSelectIndex(int fno, char* indexname, char* indexvalue, int listno)
{
    guardedVoid([&](Connection& c) { c.selectIndex(fno, text(indexname), text(indexvalue), listno); });
}

char* QMSelectLeft(int fno, char* indexname, int listno)
{
    return guarded<char*>(nullptr, [&](SessionTable& table) {
        return optionalOut(table.current().selectLeftRight(fno, text(indexname), listno, false));
    });
}

char* QMSelectRight(int fno, char* indexname, int listno)
{
    return guarded<char*>(nullptr, [&](SessionTable& table) {
        return optionalOut(table.current().selectLeftRight(fno, text(indexname), listno, true));
    });
}

void QMSetLeft(int fno, char* indexname)
{
    guardedVoid([&](Connection& c) { c.setLeftRight(fno, text(indexname), false); });
}

void QMSetRight(int fno, char* indexname)
{
    guardedVoid([&](Connection& c) { c.setLeftRight(fno, text(indexname), true); });
}

char* QMExecute(char* cmd, int* err)
{
    return runCommand(false, cmd, nullptr, err);
}

char* QMExecuteN(char* cmd, int* len, int* err)
{
    return runCommand(false, cmd, len, err);
}

char* QMRespond(char* response, int* err)
{
    return runCommand(true, response, nullptr, err);
}

char* QMRespondN(char* response, int* len, int* err)
{
    return runCommand(true, response, len, err);
}

void QMEndCommand(void)
{
    guardedVoid([](Connection& c) { c.endCommand(); });
}

void QMCall(char* name, short argc, ...)
{
    // The pointers are taken first: va_arg cannot run inside the guard.
    char* pointers[qmproto::kMaxCallArguments] = {};
    // Beyond 255 arguments only the first 255 are read. A negative argc reads none and is reported
    // inside the guard, where a session is available.
    const int count = std::clamp<int>(argc, 0, qmproto::kMaxCallArguments);
    va_list ap;
    va_start(ap, argc);
    for (int i = 0; i < count; ++i)
        pointers[i] = va_arg(ap, char*);
    va_end(ap);
    guardedVoid([&](Connection& c) {
        // Built inside the guard so that a failing allocation becomes a session error rather than
        // escaping.
        const std::vector<char*> buffers(pointers, pointers + count);
        if (argc < 0) {
            c.fail("Invalid argument count");
            return;
        }
        // The original texts are kept so copyCallResults can tell which arguments the call
        // changed.
        std::vector<std::string> before;
        for (char* buffer : buffers)
            before.push_back(text(buffer));
        std::vector<std::string> after = before;
        // Results are copied back only when the call reports success.
        if (c.call(text(name), after))
            copyCallResults(c, text(name), before, after, buffers);
    });
}

// The current session's own text, not a copy: it stays valid until the next
// call on that session, and a caller that frees nothing leaks nothing.
char* QMError(void)
{
    return guarded<char*>(nullptr, [](SessionTable& table) {
        // Points into the session's own string; it stays valid until that session's error text
        // next changes.
        return const_cast<char*>(table.current().error().c_str());
    });
}

int QMStatus(void)
{
    return guarded(0, [](SessionTable& table) { return table.current().status(); });
}

// A session's error text is the library's: handed back here by mistake, it
// is left alone rather than freed.
void QMFree(void* p)
{
    if (!p)
        return;
    // The lookup runs under the lock because the error texts belong to the sessions.
    const bool owned = guarded(false, [&](SessionTable& table) { return table.holdsErrorText(p); });
    if (!owned)
        std::free(p);
}

// The dynamic-array helpers work locally and touch no session.

char* QMExtract(char* src, int fno, int vno, int svno)
{
    return local<char*>(nullptr, [&] { return copyOut(qmclient::dynarray::extract(text(src), fno, vno, svno)); });
}

char* QMReplace(char* src, int fno, int vno, int svno, char* new_data)
{
    return local<char*>(nullptr, [&] { return copyOut(qmclient::dynarray::replace(text(src), fno, vno, svno, text(new_data))); });
}

char* QMIns(char* src, int fno, int vno, int svno, char* new_data)
{
    return local<char*>(nullptr, [&] { return copyOut(qmclient::dynarray::insert(text(src), fno, vno, svno, text(new_data))); });
}

char* QMDel(char* src, int fno, int vno, int svno)
{
    return local<char*>(nullptr, [&] { return copyOut(qmclient::dynarray::remove(text(src), fno, vno, svno)); });
}

int QMDcount(char* src, char* delim)
{
    return local(0, [&] { return qmclient::dynarray::dcount(text(src), text(delim)); });
}

char* QMField(char* src, char* delim, int first, int occurrences)
{
    return local<char*>(nullptr, [&] { return copyOut(qmclient::dynarray::field(text(src), text(delim), first, occurrences)); });
}

char* QMChange(char* src, char* old_text, char* new_text, int occurrences, int start)
{
    return local<char*>(nullptr, [&] { return copyOut(qmclient::dynarray::change(text(src), text(old_text), text(new_text), occurrences, start)); });
}

int QMLocate(char* item, char* src, int fno, int vno, int svno, int* pos, char* order)
{
    return local(0, [&] {
        int position = 0;
        // position is passed to the caller whether or not the item was found; per locate's
        // contract it then holds the insertion point.
        const bool found = qmclient::dynarray::locate(text(item), text(src), fno, vno, svno, position, text(order));
        if (pos)
            *pos = position;
        return found ? 1 : 0;
    });
}

int QMMatch(char* str, char* pattern)
{
    return local(0, [&] { return qmclient::pattern::matches(text(str), text(pattern)) ? 1 : 0; });
}

char* QMMatchfield(char* str, char* pattern, int component)
{
    return local<char*>(nullptr, [&] {
        // No match answers an empty string here rather than null.
        return copyOut(qmclient::pattern::matchField(text(str), text(pattern), component).value_or(std::string()));
    });
}

char* QMMatchField(char* str, char* pattern, int component)
{
    // Second spelling bound by name, identical to QMMatchfield.
    return QMMatchfield(str, pattern, component);
}

} // extern "C"
