// libFuzzer target: arbitrary bytes as an expression (EVAL text, I-type
// item), parsed and, when it parses, evaluated for one record within a
// tight budget. Nothing may crash or overflow the stack.
#include "commandbudget.h"
#include "marks.h"
#include "query/expression.h"
#include "query/expressionevaluator.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace {

// Supplies the evaluator with one fixed record and fixed lookups, so that any failure comes from
// the expression itself.
class FuzzContext : public devserver::IExpressionContext {
public:
    explicit FuzzContext(devserver::CommandBudget& budget)
        : m_budget(budget)
    {
    }
    QString recordId() const override { return QStringLiteral("C1"); }
    QString record() const override
    {
        // Three fields; the second holds two values, "1" and "2".
        return QStringLiteral("Smith") + devserver::kFieldMark + QStringLiteral("1") + devserver::kValueMark
            + QStringLiteral("2") + devserver::kFieldMark + QStringLiteral("18263");
    }
    std::optional<QString> dictionaryValue(const QString& name) override
    {
        // Only NAME resolves; any other dictionary name yields nullopt.
        if (name == u"NAME")
            return QStringLiteral("Smith");
        return std::nullopt;
    }
    std::optional<QString> readRecord(const QString&, const QString& id) override
    {
        // Only the id "Paris" is found, whatever the file.
        if (id == u"Paris")
            return QStringLiteral("France");
        return std::nullopt;
    }
    devserver::CommandBudget& budget() override { return m_budget; }

private:
    devserver::CommandBudget& m_budget;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto expression = devserver::parseExpression(text, &error);
    if (!expression) {
        if (error.isEmpty())
            __builtin_trap(); // a refusal always says why
        return 0;
    }
    devserver::CommandLimits limits;
    // 16 << 20 is 16,777,216 bytes of string.
    limits.time = std::chrono::milliseconds(500);
    limits.stringBytes = qint64(16) << 20;
    devserver::CommandBudget budget(limits, nullptr, {});
    FuzzContext context(budget);
    try {
        // Expression errors and a stopped budget are expected outcomes; any other exception leaves
        // this function and ends the run.
        devserver::ExpressionEvaluator(context).evaluate(**expression);
    } catch (const devserver::ExpressionError&) {
    } catch (const devserver::CommandStopped&) {
    }
    return 0;
}
