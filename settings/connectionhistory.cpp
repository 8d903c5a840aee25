/*
 * Keeps remembered connections in the platform settings store through QSettings, with one fixed
 * group for the last connection and numbered groups for the history. Counting walks the numbers up
 * from 1 and stops at the first missing group, so the numbering must stay gap-free; replaceAll and
 * remove renumber to keep it so. Reading normalises old entries (type names, a port inside the
 * host) without writing them back. Only recordConnection and replaceAll write, each protecting the
 * store first and syncing at the end.
 */
#include "connectionhistory.h"

#include "statestore.h"

#include <QRegularExpression>
#include <QSettings>

namespace {

const QString Organisation = QStringLiteral("Ostrel");
const QString LastGroup = QStringLiteral("Last");
const QString HistoryGroup = QStringLiteral("History");

QString historyGroup(int number)
{
    // Number 3 gives "History/3".
    return HistoryGroup + QLatin1Char('/') + QString::number(number);
}

// "db1:4244" in the host of an entry kept before the port had a field of its own.
void splitHostPort(TConnectionEntry& entry)
{
    // Matches only a host with one colon followed by one to five digits: "db1:4244" splits into
    // "db1" and "4244", while an address like "fe80::1" stays whole.
    static const QRegularExpression hostAndPort(QStringLiteral("^([^:]+):(\\d{1,5})$"));
    const QRegularExpressionMatch match = hostAndPort.match(entry.Host);
    // An entry that already has a port keeps its host as stored, colon included.
    if (!entry.Port.isEmpty() || !match.hasMatch())
        return;
    entry.Host = match.captured(1);
    entry.Port = match.captured(2);
}

TConnectionEntry readEntry(const QSettings& store, const QString& group)
{
    const auto value = [&](const char* key) {
        return store.value(group + QLatin1Char('/') + QLatin1String(key)).toString();
    };
    // Missing keys read as empty texts, which is how entries() and last() recognise an absent
    // entry by its empty Host.
    TConnectionEntry entry { value("Host"), value("Account"), value("User"),
        TConnectionHistory::CurrentTypeName(value("DBType")), value("Port") };
    splitHostPort(entry);
    return entry;
}

void writeEntry(QSettings& store, const QString& group, const TConnectionEntry& entry)
{
    store.beginGroup(group);
    store.setValue(QStringLiteral("Host"), entry.Host);
    store.setValue(QStringLiteral("User"), entry.User);
    store.setValue(QStringLiteral("Account"), entry.Account);
    store.setValue(QStringLiteral("DBType"), entry.DBType);
    // An empty port leaves no Port key in the group at all, and any port of an entry previously
    // stored under this number is removed.
    if (entry.Port.isEmpty())
        store.remove(QStringLiteral("Port"));
    else
        store.setValue(QStringLiteral("Port"), entry.Port);
    store.endGroup();
}

bool groupExists(QSettings& store, const QString& group)
{
    store.beginGroup(group);
    // A group counts as present when it holds keys or subgroups; the endGroup call restores the
    // store's current group.
    const bool exists = !store.childKeys().isEmpty() || !store.childGroups().isEmpty();
    store.endGroup();
    return exists;
}

} // namespace

TConnectionHistory::TConnectionHistory(const QString& productName)
    : fProductName(productName)
{
}

QString TConnectionHistory::CurrentTypeName(const QString& dbType)
{
    QString name = dbType;
    return name.replace(QLatin1String("IBM"), QLatin1String("Rocket"));
}

int TConnectionHistory::storedCount() const
{
    QSettings store(Organisation, fProductName);
    int count = 0;
    // With groups 1, 2 and 4 stored the count is 2, because group 3 is missing and group 4 is
    // never reached.
    while (groupExists(store, historyGroup(count + 1)))
        ++count;
    return count;
}

QList<TConnectionEntry> TConnectionHistory::entries() const
{
    QList<TConnectionEntry> list;
    const QSettings store(Organisation, fProductName);
    const int count = storedCount();
    for (int n = 1; n <= count; ++n) {
        const TConnectionEntry entry = readEntry(store, historyGroup(n));
        // Skipped entries shift the list indexes away from the stored numbers, which matters for
        // remove().
        if (!entry.Host.isEmpty())
            list.append(entry);
    }
    return list;
}

std::optional<TConnectionEntry> TConnectionHistory::last() const
{
    const QSettings store(Organisation, fProductName);
    const TConnectionEntry entry = readEntry(store, LastGroup);
    if (entry.Host.isEmpty())
        return std::nullopt;
    return entry;
}

void TConnectionHistory::recordConnection(const TConnectionEntry& entry)
{
    ProtectDamagedStateStore(fProductName); // before the first write; the start reported it
    QSettings store(Organisation, fProductName);
    // Compares normalised entries field by field, so the same host with another user or port is
    // appended as a new number, one past the counted run.
    if (!entries().contains(entry))
        writeEntry(store, historyGroup(storedCount() + 1), entry);
    // The last connection is rewritten even when the history already held the entry.
    writeEntry(store, LastGroup, entry);
    store.sync();
}

void TConnectionHistory::replaceAll(const QList<TConnectionEntry>& rows)
{
    ProtectDamagedStateStore(fProductName);
    // The old count is taken before writing so the surplus numbers can be deleted: five stored and
    // three rows write 1 to 3 and remove 4 and 5.
    const int oldCount = storedCount();
    QSettings store(Organisation, fProductName);
    for (int i = 0; i < rows.size(); ++i)
        writeEntry(store, historyGroup(i + 1), rows.at(i));
    for (int n = int(rows.size()) + 1; n <= oldCount; ++n)
        store.remove(historyGroup(n));
    store.sync();
}

bool TConnectionHistory::remove(int row)
{
    // Row indexes entries(), so stored entries with an empty Host are dropped when the rest are
    // rewritten.
    QList<TConnectionEntry> rows = entries();
    // A negative or too-large row leaves the store untouched.
    if (row < 0 || row >= rows.size())
        return false;
    rows.removeAt(row);
    replaceAll(rows);
    return true;
}
