// A stand-in for the OpenQM client library, built as a real shared library
// so that loading and binding run for real. Built three ways: exporting the
// decorated names (leading underscore), the undecorated names, and the
// undecorated names plus the length-aware variants. It keeps a tiny
// in-memory file store and a call log; the extra FakeQM* exports let a test
// read the log and script the store.
//
// Buffers are owned as in the vendor's library: QMError answers a buffer the
// library keeps per session, every other text is a fresh buffer for QMFree,
// and QMFree aborts the process on any pointer it did not hand out.

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#ifdef FAKE_QM_DECORATED
#define ENTRY(name) _##name
#else
#define ENTRY(name) name
#endif

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Store {
    std::string log;
    std::vector<std::string> fileNames; // file number - 1
    std::map<std::string, std::map<std::string, std::string>> files;
    std::map<std::string, int> lockHolders; // file + "|" + id
    std::map<std::string, std::pair<int, std::string>> readErrors; // file + "|" + id -> status, text
    std::string errorText; // what QMError answers
    bool dropped = false; // the connection is gone: every call fails
    std::string refusal; // when set, the server refuses every request with this text
    std::map<std::string, std::pair<std::string, std::string>> commands; // output, list 0
    std::string list0;
    std::set<std::string> promptCommands; // commands that stop to ask for input
    std::map<std::string, std::pair<std::string, bool>> responses; // answer -> output, asks again
    int status = 0;
    int outstanding = 0;
    bool connected = false;
    int sessions = 0; // connections made so far; the newest is current
    int current = 0;
    std::set<void*> handedOut; // buffers given to the caller and not yet freed
};

// QMError's text, one buffer per session (0: no session yet), as the vendor
// library keeps it. It outlives every reset, as the library's own memory.
std::array<char[512], 8> errorBuffers;

Store& S()
{
    static Store store;
    return store;
}

void Log(const std::string& line)
{
    S().log += line;
    S().log += '\n';
}

char* Give(const std::string& text)
{
    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    ++S().outstanding;
    S().handedOut.insert(buffer);
    return buffer;
}

// Starts one call that reaches the server. Our own library clears its error
// text first. A dropped connection or a refusing server makes the call fail:
// our library says why in its error text; the vendor's only knows that its
// connection is gone.
bool Refused()
{
#ifdef FAKE_QM_LENGTH_AWARE
    S().errorText.clear();
#endif
    if (S().dropped) {
        S().errorText = "Connection to server lost";
        return true;
    }
    if (S().refusal.empty())
        return false;
    S().errorText = S().refusal; // the library fetches the server's text
    return true;
}

const std::string& FileName(int fno)
{
    static const std::string none;
    return fno >= 1 && size_t(fno) <= S().fileNames.size() ? S().fileNames[size_t(fno - 1)] : none;
}

// 0 found, 2 not found (the library's "else" path), or the status a test
// scripted for that record (negative: the read fails without setting err).
std::string ReadRecord(int fno, const std::string& id, int* err)
{
    if (Refused()) {
        *err = 1;
        return {};
    }
    auto failing = S().readErrors.find(FileName(fno) + "|" + id);
    if (failing != S().readErrors.end()) {
        if (failing->second.first >= 0) // a negative status leaves err as it was
            *err = failing->second.first;
        S().errorText = failing->second.second;
        return {};
    }
    auto& file = S().files[FileName(fno)];
    auto found = file.find(id);
    *err = found == file.end() ? 2 : 0;
    return found == file.end() ? std::string() : found->second;
}

// Another user's lock makes a locking read answer 4 and Status the holder.
std::string ReadLocked(const char* verb, int fno, const std::string& id, int wait, int* err)
{
    Log(std::string(verb) + "(" + FileName(fno) + "," + id + "," + std::to_string(wait) + ")");
    if (Refused()) {
        *err = 1;
        return {};
    }
    auto holder = S().lockHolders.find(FileName(fno) + "|" + id);
    if (holder != S().lockHolders.end()) {
        S().status = holder->second;
        *err = 4;
        return {};
    }
    return ReadRecord(fno, id, err);
}

std::string Execute(const std::string& cmd, int* err)
{
    Log("QMExecute(" + cmd + ")");
    *err = 0;
    if (Refused()) {
        *err = 1;
        return {};
    }
    auto found = S().commands.find(cmd);
    if (found == S().commands.end()) {
        S().list0.clear();
        return {};
    }
    S().list0 = found->second.second;
    if (S().promptCommands.count(cmd))
        *err = 5;
    return found->second.first;
}

// The reply to an answer: the scripted output, still waiting (5) or finished.
std::string Respond(const std::string& answer, int* err)
{
    Log("QMRespond(" + answer + ")");
    *err = 0;
    if (Refused()) {
        *err = 1;
        return {};
    }
    auto found = S().responses.find(answer);
    if (found == S().responses.end())
        return {};
    if (found->second.second)
        *err = 5;
    return found->second.first;
}

// The scripted subroutines: ECHO prefixes every argument with "R"; FILL fills
// every argument up to 32 767 bytes; LEN answers each argument's length.
void RunSubroutine(const std::string& name, std::vector<char*>& args)
{
    std::string line = "QMCall(" + name + "," + std::to_string(args.size());
    for (char* arg : args)
        line += "," + std::string(arg).substr(0, 40);
    Log(line + ")");
    if (Refused())
        return;
    for (char* arg : args) {
        std::string text(arg);
        if (name == "ECHO")
            text = "R" + text;
        else if (name == "FILL")
            text = std::string(32767, 'x');
        else if (name == "LEN")
            text = std::to_string(std::strlen(arg));
        std::memcpy(arg, text.c_str(), text.size() + 1);
    }
}

} // namespace

EXPORT int ENTRY(QMConnect)(char* host, int port, char* user, char* password, char* account)
{
    Log("QMConnect(" + std::string(host) + "," + std::to_string(port) + "," + user + "," + password + ","
        + account + ")");
    S().connected = std::string(password) != "bad";
    if (S().connected)
        S().current = ++S().sessions;
    else
        S().errorText = "Login refused: Invalid user name or password";
    return S().connected ? 1 : 0;
}

EXPORT int ENTRY(QMGetSession)() { return S().current; }

EXPORT int ENTRY(QMSetSession)(int session)
{
    Log("QMSetSession(" + std::to_string(session) + ")");
    S().current = session;
    return 1;
}

EXPORT int ENTRY(QMConnected)() { return S().connected && !S().dropped ? 1 : 0; }

EXPORT void ENTRY(QMDisconnect)()
{
    Log("QMDisconnect()");
    S().connected = false;
}

EXPORT int ENTRY(QMOpen)(char* name)
{
    Log("QMOpen(" + std::string(name) + ")");
    if (Refused())
        return 0;
    if (std::string(name) == "MISSING")
        return 0;
    S().fileNames.push_back(name);
    return int(S().fileNames.size());
}

EXPORT void ENTRY(QMClose)(int fno)
{
    Log("QMClose(" + FileName(fno) + ")");
    Refused();
}

EXPORT char* ENTRY(QMRead)(int fno, char* id, int* err)
{
    Log("QMRead(" + FileName(fno) + "," + id + ")");
    return Give(ReadRecord(fno, id, err));
}

EXPORT char* ENTRY(QMReadu)(int fno, char* id, int wait, int* err)
{
    return Give(ReadLocked("QMReadu", fno, id, wait, err));
}

EXPORT void ENTRY(QMWrite)(int fno, char* id, char* data)
{
    Log("QMWrite(" + FileName(fno) + "," + id + ")");
    if (!Refused())
        S().files[FileName(fno)][id] = data;
}

EXPORT void ENTRY(QMWriteu)(int fno, char* id, char* data)
{
    Log("QMWriteu(" + FileName(fno) + "," + id + ")");
    if (!Refused())
        S().files[FileName(fno)][id] = data;
}

EXPORT void ENTRY(QMDelete)(int fno, char* id)
{
    Log("QMDelete(" + FileName(fno) + "," + id + ")");
    if (!Refused())
        S().files[FileName(fno)].erase(id);
}

EXPORT void ENTRY(QMDeleteu)(int fno, char* id)
{
    Log("QMDeleteu(" + FileName(fno) + "," + id + ")");
    if (!Refused())
        S().files[FileName(fno)].erase(id);
}

EXPORT void ENTRY(QMRelease)(int fno, char* id)
{
    Log("QMRelease(" + FileName(fno) + "," + id + ")");
    Refused();
}

EXPORT void ENTRY(QMSelect)(int fno, int listNo)
{
    Log("QMSelect(" + FileName(fno) + "," + std::to_string(listNo) + ")");
    S().list0.clear();
    if (Refused())
        return;
    for (const auto& [id, record] : S().files[FileName(fno)])
        S().list0 += (S().list0.empty() ? "" : "\xFE") + id;
}

EXPORT char* ENTRY(QMReadList)(int listNo)
{
    Log("QMReadList(" + std::to_string(listNo) + ")");
    return Give(Refused() ? std::string() : S().list0);
}

EXPORT char* ENTRY(QMExecute)(char* cmd, int* err) { return Give(Execute(cmd, err)); }

EXPORT char* ENTRY(QMRespond)(char* answer, int* err) { return Give(Respond(answer, err)); }

EXPORT void ENTRY(QMEndCommand)()
{
    Log("QMEndCommand()");
    Refused();
}

EXPORT int ENTRY(QMStatus)() { return S().status; }

EXPORT char* ENTRY(QMError)()
{
    char* buffer = errorBuffers[size_t(S().current) % errorBuffers.size()];
    std::snprintf(buffer, sizeof errorBuffers[0], "%s", S().errorText.c_str());
    return buffer;
}

// Field `fno` of a record, as the library's local helper gives it.
EXPORT char* ENTRY(QMExtract)(char* src, int fno, int, int)
{
    Log("QMExtract(" + std::to_string(fno) + ")");
    std::string text(src);
    size_t start = 0;
    for (int field = 1; field < fno && start != std::string::npos; ++field) {
        start = text.find('\xFE', start);
        if (start != std::string::npos)
            ++start;
    }
    if (start == std::string::npos)
        return Give("");
    return Give(text.substr(start, text.find('\xFE', start) - start));
}

EXPORT void ENTRY(QMCall)(char* name, short argc, ...)
{
    std::vector<char*> args;
    va_list list;
    va_start(list, argc);
    for (int i = 0; i < argc; ++i)
        args.push_back(va_arg(list, char*));
    va_end(list);
    RunSubroutine(name, args);
}

EXPORT void ENTRY(QMFree)(void* buffer)
{
    if (!S().handedOut.erase(buffer)) {
        std::fprintf(stderr, "free(): invalid pointer\n");
        std::abort();
    }
    --S().outstanding;
    std::free(buffer);
}

#ifdef FAKE_QM_LENGTH_AWARE
EXPORT char* QMReadN(int fno, char* id, int* len, int* err)
{
    Log("QMReadN(" + FileName(fno) + "," + id + ")");
    std::string record = ReadRecord(fno, id, err);
    *len = int(record.size());
    return Give(record);
}

EXPORT char* QMReadlN(int fno, char* id, int, int* len, int* err) { return QMReadN(fno, id, len, err); }

EXPORT char* QMReaduN(int fno, char* id, int wait, int* len, int* err)
{
    std::string record = ReadLocked("QMReaduN", fno, id, wait, err);
    *len = int(record.size());
    return Give(record);
}

EXPORT void QMWriteN(int fno, char* id, char* data, int len)
{
    Log("QMWriteN(" + FileName(fno) + "," + id + "," + std::to_string(len) + ")");
    if (!Refused())
        S().files[FileName(fno)][id] = std::string(data, size_t(len));
}

EXPORT void QMWriteuN(int fno, char* id, char* data, int len)
{
    Log("QMWriteuN(" + FileName(fno) + "," + id + "," + std::to_string(len) + ")");
    if (!Refused())
        S().files[FileName(fno)][id] = std::string(data, size_t(len));
}

EXPORT char* QMExecuteN(char* cmd, int* len, int* err)
{
    std::string output = Execute(cmd, err);
    *len = int(output.size());
    return Give(output);
}

EXPORT char* QMRespondN(char* answer, int* len, int* err)
{
    std::string output = Respond(answer, err);
    *len = int(output.size());
    return Give(output);
}
#endif

// Hooks for the tests.
EXPORT const char* FakeQMLog() { return S().log.c_str(); }
EXPORT int FakeQMOutstandingBuffers() { return S().outstanding; }
// Empties the store and the log; a connection made so far stays up.
EXPORT void FakeQMReset()
{
    const bool connected = S().connected;
    std::set<void*> handedOut = std::move(S().handedOut);
    S() = Store();
    S().connected = connected;
    S().handedOut = std::move(handedOut);
}
EXPORT void FakeQMSetLock(const char* file, const char* id, int user)
{
    S().lockHolders[std::string(file) + "|" + id] = user;
}
EXPORT void FakeQMSetReadError(const char* file, const char* id, int err, const char* text)
{
    S().readErrors[std::string(file) + "|" + id] = { err, text };
}
// The connection drops: every later call fails.
EXPORT void FakeQMDropConnection() { S().dropped = true; }
// The server refuses every later request with `text` (empty: it takes them again).
EXPORT void FakeQMRefuse(const char* text) { S().refusal = text; }
EXPORT void FakeQMSetCommand(const char* cmd, const char* output, const char* list0)
{
    S().commands[cmd] = { output, list0 };
}
EXPORT void FakeQMSetPromptingCommand(const char* cmd, const char* output)
{
    S().commands[cmd] = { output, "" };
    S().promptCommands.insert(cmd);
}
// The reply to the answer `answer` of a waiting command: `output`, and
// whether the command asks again.
EXPORT void FakeQMSetResponse(const char* answer, const char* output, int asksAgain)
{
    S().responses[answer] = { output, asksAgain != 0 };
}
EXPORT void FakeQMPutRecord(const char* file, const char* id, const char* data, int len)
{
    S().files[file][id] = std::string(data, size_t(len));
}
EXPORT int FakeQMGetRecord(const char* file, const char* id, char* out, int size)
{
    const std::string& record = S().files[file][id];
    int n = int(record.size()) < size ? int(record.size()) : size;
    std::memcpy(out, record.data(), size_t(n));
    return int(record.size());
}
