#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>

namespace devserver {

// What one command may use: wall-clock time and bytes of intermediate
// strings (values being evaluated, report lines, sort keys). Server
// settings; the defaults leave room for any sensible query.
struct CommandLimits {
    std::chrono::milliseconds time = std::chrono::seconds(60);
    qint64 stringBytes = qint64(256) << 20;
};

// The longest command text the server takes (EXECUTE). Real command lines
// are a few kilobytes at most (the largest request seen from a client of a
// real server was 76,803 bytes); a longer text is refused before it is
// parsed, so that parsing never costs more than a few tens of megabytes.
inline constexpr qint64 kMaxCommandTextBytes = qint64(1) << 20;

// What parsing a command text may hold per character of it, at worst (a
// query of one-character words: each word a token, a string and a list
// entry). Charged to the command's budget before parsing starts.
inline constexpr qint64 kParseBytesPerCharacter = 48;

// Raised when a command has to stop: over its time or memory budget, nested
// too deeply for the stack, or cancelled because its client has gone or the
// server stops. The message is the one line the client is shown.
class CommandStopped : public std::runtime_error {
public:
    explicit CommandStopped(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The budget of one running command, used by the thread that runs it. Code
// that may run long calls checkpoint(); code that builds strings charges
// their bytes. Charges follow the nesting of the evaluation (a Step gives
// back what was charged inside it), except retained bytes, which stay
// charged until released.
class CommandBudget {
public:
    // Deepest nesting of evaluation steps: each one costs a few stack frames,
    // and a connection thread must never run out of stack.
    static constexpr int kMaxNesting = 256;

    CommandBudget(); // no time or memory limit, never cancelled
    CommandBudget(const CommandLimits& limits, const std::atomic<bool>* serverStopping,
        std::function<bool()> clientGone);

    // Stops the command when its time is up or it has been cancelled.
    void checkpoint();

    // Charges bytes held until the current Step ends; stops the command when
    // they would exceed the memory budget.
    void charge(qint64 bytes);
    // Stops the command unless `bytes` more would fit.
    void require(qint64 bytes) const;
    void retain(qint64 bytes);
    void release(qint64 bytes);

    // One level of nesting: checks the depth and the clock on entry, gives
    // back the bytes charged inside it on exit.
    class Step {
    public:
        explicit Step(CommandBudget& budget);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        CommandBudget& m_budget;
        qint64 m_mark;
    };

private:
    [[noreturn]] void stopForMemory() const;

    std::chrono::steady_clock::time_point m_deadline;
    std::chrono::milliseconds m_time { 0 }; // 0: no time limit
    qint64 m_byteLimit = 0; // 0: no memory limit
    const std::atomic<bool>* m_serverStopping = nullptr;
    std::function<bool()> m_clientGone;
    std::chrono::steady_clock::time_point m_nextCancelCheck;
    qint64 m_heldBytes = 0;
    qint64 m_retainedBytes = 0;
    int m_depth = 0;
};

// The size in bytes of a string as the budget counts it.
inline qint64 budgetBytes(const QString& text) { return qint64(text.size()) * qint64(sizeof(QChar)); }

} // namespace devserver
