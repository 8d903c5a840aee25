/*
 * Keeps numbered copies of items in the account's version file, behind one process-wide mutex so
 * adds and reads from different connections do not interleave. Each item has an index record keyed
 * by an encoding of file and item. It holds six parallel value-marked fields: number, internal
 * date, internal time, user, description and size. Each version is a record keyed by that
 * encoding, a dot and its number.
 */
#include "versionstore.h"

#include "account.h"
#include "internaldate.h"
#include "marks.h"

#include <QByteArray>
#include <QStringList>

#include <mutex>

namespace devserver {

namespace {

    std::mutex& storeMutex()
    {
        // The mutex is shared by every account, so stores of unrelated accounts also wait on each
        // other.
        static std::mutex mutex;
        return mutex;
    }

    // The index key of an item: file and item made into a safe item id.
    QString keyOf(const QString& file, const QString& item)
    {
        // Base64url without padding keeps the key free of marks; the field mark between file and
        // item keeps "AB" with "C" apart from "A" with "BC".
        const QByteArray raw = (file + kFieldMark + item).toLatin1();
        return QString::fromLatin1(
            raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    }

    QString versionKey(const QString& file, const QString& item, int number)
    {
        return keyOf(file, item) + u'.' + QString::number(number);
    }

    QString noMarks(QString text)
    {
        // User and description become values of the index, so a mark in them would split or shift
        // the parallel lists.
        for (QChar mark : { kItemMark, kFieldMark, kValueMark, kSubValueMark, kTextMark })
            text.replace(mark, u' ');
        return text;
    }

} // namespace

int VersionStore::add(const QString& file, const QString& item, const QString& record, const QString& user,
    const QString& description, QString* error) const
{
    std::lock_guard<std::mutex> guard(storeMutex());
    // The first open only probes; only a missing file is created, and a creation error goes to the
    // caller.
    if (!m_account.openFile(kFileName) && !m_account.createFile(kFileName, error))
        return 0;
    const auto store = m_account.openFile(kFileName, error);
    if (!store)
        return 0;
    QString index;
    store->read(keyOf(file, item), index);
    QStringList fields = index.isEmpty() ? QStringList() : index.split(kFieldMark);
    while (fields.size() < 6)
        fields.append(QString());
    const QStringList numbers = fields[0].isEmpty() ? QStringList() : fields[0].split(kValueMark);
    // The next number follows the last listed one: an index numbering 1, 2, 3 gives 4, stored
    // under the key with ".4".
    const int number = numbers.isEmpty() ? 1 : numbers.last().toInt() + 1;
    // The version record is written before the index, so the index does not name a version whose
    // write failed.
    if (store->write(versionKey(file, item, number), record, error) != ItemStatus::Ok)
        return 0;
    const QDateTime now = QDateTime::currentDateTime();
    const QStringList values = { QString::number(number), QString::number(DateToInternal(now.date())),
        QString::number(TimeToInternal(now.time())), noMarks(user), noMarks(description),
        QString::number(record.size()) };
    for (int i = 0; i < 6; ++i)
        fields[i] = numbers.isEmpty() ? values[i] : fields[i] + kValueMark + values[i];
    if (store->write(keyOf(file, item), fields.join(kFieldMark), error) != ItemStatus::Ok)
        return 0;
    return number;
}

QList<VersionInfo> VersionStore::history(const QString& file, const QString& item) const
{
    std::lock_guard<std::mutex> guard(storeMutex());
    QList<VersionInfo> versions;
    const auto store = m_account.openFile(kFileName);
    QString index;
    if (!store || store->read(keyOf(file, item), index) != ItemStatus::Ok || index.isEmpty())
        return versions;
    const QStringList fields = index.split(kFieldMark);
    auto valuesOf
        = [&fields](int n) { return n < fields.size() ? fields[n].split(kValueMark) : QStringList(); };
    const QStringList numbers = valuesOf(0), dates = valuesOf(1), times = valuesOf(2), users = valuesOf(3),
                      descriptions = valuesOf(4), sizes = valuesOf(5);
    // Missing values read as empty strings, so a short field gives 0 for number, size or date
    // parts rather than an error.
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        VersionInfo info;
        info.number = numbers[i].toInt();
        info.when = QDateTime(InternalToDate(dates.value(i).toInt()), InternalToTime(times.value(i).toInt()));
        info.user = users.value(i);
        info.description = descriptions.value(i);
        info.size = sizes.value(i).toInt();
        versions.append(info);
    }
    return versions;
}

std::optional<QString> VersionStore::version(const QString& file, const QString& item, int number) const
{
    std::lock_guard<std::mutex> guard(storeMutex());
    const auto store = m_account.openFile(kFileName);
    QString record;
    // Numbers below 1 are never assigned, so they are refused before any read.
    if (number < 1 || !store || store->read(versionKey(file, item, number), record) != ItemStatus::Ok)
        return std::nullopt;
    return record;
}

} // namespace devserver
