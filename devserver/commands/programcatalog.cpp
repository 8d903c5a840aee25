/*
 * Reads and writes program catalogue records in the account's VOC file. find parses a record into
 * its source file and item. add checks that any VOC entry already under the name is a catalogue
 * entry that may be replaced. Both add paths end in write, which stamps the record with the
 * current internal date and time.
 */
#include "programcatalog.h"

#include "account.h"
#include "internaldate.h"
#include "marks.h"

#include <QDateTime>

namespace devserver {

namespace {

    // A catalogue record has at least four fields, a first field starting with V and a second
    // field equal to CS, compared after trimming and upper-casing, so "v" FM " cs " also matches.
    bool isCatalogEntry(const QStringList& fields)
    {
        return fields.size() >= 4 && fields[0].trimmed().toUpper().startsWith(u'V')
            && fields[1].trimmed().toUpper() == u"CS";
    }

} // namespace

std::optional<ProgramCatalog::Entry> ProgramCatalog::find(const QString& name) const
{
    QString record;
    // An invalid name is answered as not found rather than reported as an error.
    if (!DirectoryFile::isValidId(name) || m_account.voc().read(name, record) != ItemStatus::Ok)
        return std::nullopt;
    const QStringList fields = record.split(kFieldMark);
    if (!isCatalogEntry(fields))
        return std::nullopt;
    return Entry { fields[2], fields[3] };
}

bool ProgramCatalog::hasServerSubroutine(const QString& name) const
{
    const auto entry = find(name);
    return entry && entry->file == kServerFile;
}

bool ProgramCatalog::add(const QString& name, const QString& file, const QString& item, QString* error) const
{
    if (!DirectoryFile::isValidId(name, error))
        return false;
    // Only a name already in VOC needs these checks. A new name goes straight to write.
    if (m_account.voc().contains(name)) {
        const auto entry = find(name);
        if (!entry) {
            if (error)
                *error = QStringLiteral("%1 is already a VOC entry of another kind").arg(name);
            return false;
        }
        if (entry->file == kServerFile) {
            if (error)
                *error = QStringLiteral("%1 is a server subroutine and cannot be replaced").arg(name);
            return false;
        }
    }
    return write(name, file, item, error);
}

bool ProgramCatalog::addServerSubroutine(const QString& name, QString* error) const
{
    // The item is the name itself, and nothing that VOC already holds under that name is checked
    // before it is overwritten.
    return write(name, kServerFile, name, error);
}

bool ProgramCatalog::write(
    const QString& name, const QString& file, const QString& item, QString* error) const
{
    const QDateTime now = QDateTime::currentDateTime();
    const QStringList fields = { QStringLiteral("V"), QStringLiteral("CS"), file, item,
        QString::number(DateToInternal(now.date())), QString::number(TimeToInternal(now.time())) };
    return m_account.voc().write(name, fields.join(kFieldMark), error) == ItemStatus::Ok;
}

} // namespace devserver
