/*
 * Tells whether a VOC entry catalogues a program and, for a "CS" entry with both names filled in,
 * where the program's source lies.
 */
#include "catalogentry.h"

bool readCatalogEntry(const QStringList& fields, QString& file, QString& item)
{
    if (fields.isEmpty() || !fields[0].startsWith(u'V', Qt::CaseInsensitive))
        return false;
    if (fields.size() >= 4 && fields[1].compare(QLatin1String("CS"), Qt::CaseInsensitive) == 0
        && !fields[2].isEmpty() && !fields[3].isEmpty()) {
        file = fields[2];
        item = fields[3];
    }
    return true;
}
