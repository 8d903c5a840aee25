// libFuzzer target: arbitrary bytes as a query command line (one byte per
// character, as a client sends it) run against a small fixture within a
// tight budget. Nothing may crash, hang past the budget or leak memory.
#include "commandbudget.h"
#include "memorysource.h"
#include "query/queryengine.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace {

const MemorySource& fixture()
{
    static const MemorySource source = [] {
        MemorySource s;
        s.add("VOC", "CUSTOMERS", "F^CUSTOMERS^CUSTOMERS.DIC");
        s.add("VOC", "CITIES", "F^CITIES");
        s.add("CUSTOMERS", "1", "Smith^london^555-1]555-2^100^17000");
        s.add("CUSTOMERS", "2", "jones^Paris^^0900^18263");
        s.add("CUSTOMERS", "007", "Adams^Rome^555-4\\555-5^50^");
        s.add("DICT CUSTOMERS", "NAME", "D^1^^Name^20L^S");
        s.add("DICT CUSTOMERS", "CITY", "D^2^^City^12L^S");
        s.add("DICT CUSTOMERS", "PHONES", "D^3^^Phones^12L^M");
        s.add("DICT CUSTOMERS", "BALANCE", "D^4^MD2^Balance^10R^S");
        s.add("DICT CUSTOMERS", "JOINED", "D^5^D2/^Joined^10R^S");
        s.add("DICT CUSTOMERS", "UNAME", "I^UPCASE(NAME)^^Upper^20L^S");
        s.add("DICT CUSTOMERS", "SELF", "I^SELF^^Self^20L^S");
        s.add("CITIES", "Paris", "France");
        return s;
    }();
    return source;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString line = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    devserver::CommandLimits limits;
    limits.time = std::chrono::milliseconds(500);
    limits.stringBytes = qint64(16) << 20;
    devserver::CommandBudget budget(limits, nullptr, {});
    devserver::runQuery(line, fixture(), QStringLiteral("fuzz"), budget);
    return 0;
}
