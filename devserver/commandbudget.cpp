/*
 * Bounds the work of one running command. checkpoint enforces a wall-clock deadline and, at most
 * every 20 ms, polls the server-stopping flag and the client-gone callback, throwing
 * CommandStopped to unwind. Memory is counted in two pools under one limit: held bytes, which a
 * Step gives back when it ends, and retained bytes, which stay until release. A Step is made for
 * each nested evaluation; it limits depth and calls checkpoint on entry.
 */
#include "commandbudget.h"

namespace devserver {

namespace {

    // How often a running command looks whether it has been cancelled.
    constexpr std::chrono::milliseconds kCancelCheckInterval { 20 };

    QString timeText(std::chrono::milliseconds time)
    {
        // 5000 ms reads "5 s", and 1500 ms reads "1500 ms".
        if (time.count() % 1000 == 0)
            return QStringLiteral("%1 s").arg(time.count() / 1000);
        return QStringLiteral("%1 ms").arg(time.count());
    }

    QString byteText(qint64 bytes)
    {
        // The largest unit that divides exactly is chosen: 3145728 gives "3 MB", 2048 gives "2 KB"
        // and 1500 gives "1500 bytes".
        if (bytes % (qint64(1) << 20) == 0)
            return QStringLiteral("%1 MB").arg(bytes >> 20);
        if (bytes % 1024 == 0)
            return QStringLiteral("%1 KB").arg(bytes / 1024);
        return QStringLiteral("%1 bytes").arg(bytes);
    }

} // namespace

CommandStopped::CommandStopped(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

CommandBudget::CommandBudget() = default;

CommandBudget::CommandBudget(
    const CommandLimits& limits, const std::atomic<bool>* serverStopping, std::function<bool()> clientGone)
    : m_deadline(std::chrono::steady_clock::now() + limits.time)
    , m_time(limits.time)
    , m_byteLimit(limits.stringBytes)
    , m_serverStopping(serverStopping)
    , m_clientGone(std::move(clientGone))
    , m_nextCancelCheck(std::chrono::steady_clock::now())
{
}

void CommandBudget::checkpoint()
{
    // With no time limit and nothing to poll there is nothing to check, so the clock is not read.
    if (m_time.count() <= 0 && !m_serverStopping && !m_clientGone)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (m_time.count() > 0 && now >= m_deadline)
        throw CommandStopped(
            QStringLiteral("Command stopped: it ran longer than its time limit of %1").arg(timeText(m_time)));
    // The deadline is checked on every call, but the cancel sources only once per
    // kCancelCheckInterval. The constructor starts m_nextCancelCheck at the current time, so the
    // first call polls.
    if (now < m_nextCancelCheck)
        return;
    m_nextCancelCheck = now + kCancelCheckInterval;
    if (m_serverStopping && m_serverStopping->load())
        throw CommandStopped(QStringLiteral("Command cancelled: the server is stopping"));
    if (m_clientGone && m_clientGone())
        throw CommandStopped(QStringLiteral("Command cancelled: the client has gone"));
}

void CommandBudget::stopForMemory() const
{
    throw CommandStopped(QStringLiteral("Command stopped: its intermediate strings would exceed the memory "
                                        "limit of %1")
                             .arg(byteText(m_byteLimit)));
}

void CommandBudget::require(qint64 bytes) const
{
    // A limit of 0 or less means there is no limit.
    if (m_byteLimit > 0 && m_heldBytes + m_retainedBytes + bytes > m_byteLimit)
        stopForMemory();
}

void CommandBudget::charge(qint64 bytes)
{
    require(bytes);
    m_heldBytes += bytes;
}

void CommandBudget::retain(qint64 bytes)
{
    require(bytes);
    m_retainedBytes += bytes;
}

void CommandBudget::release(qint64 bytes) { m_retainedBytes -= bytes; }

CommandBudget::Step::Step(CommandBudget& budget)
    : m_budget(budget)
    , m_mark(budget.m_heldBytes)
{
    // The depth check and checkpoint both come before the increment. If either throws, the
    // destructor never runs, so the depth count stays balanced.
    if (m_budget.m_depth >= kMaxNesting)
        throw CommandStopped(
            QStringLiteral("Expression nested too deeply (more than %1 levels, counting the dictionary items "
                           "it reads)")
                .arg(kMaxNesting));
    m_budget.checkpoint();
    ++m_budget.m_depth;
}

CommandBudget::Step::~Step()
{
    --m_budget.m_depth;
    // Resetting held bytes to the mark frees everything charged during this step and its inner
    // steps.
    m_budget.m_heldBytes = m_mark;
}

} // namespace devserver
