#include "itemlanguage.h"

#include "dynarray.h"

#include <QHash>

namespace {

// The stored types that name their language wherever the item is kept.
const QHash<QString, QString>& commandTypes()
{
    static const QHash<QString, QString> types = {
        { QStringLiteral("PA"), ParagraphLanguageName },
        { QStringLiteral("S"), ParagraphLanguageName },
        { QStringLiteral("PQ"), ProcLanguageName },
        { QStringLiteral("PQN"), ProcLanguageName },
        { QStringLiteral("M"), DataLanguageName },
    };
    return types;
}

// Field 1 up to its first blank (the rest is the item's description).
QString typeOf(const QString& record)
{
    const QString first = record.section(FieldMark, 0, 0).trimmed();
    return first.section(QLatin1Char(' '), 0, 0).toUpper();
}

} // namespace

bool IsCommandFile(const QString& fileName)
{
    return fileName.compare(QLatin1String("VOC"), Qt::CaseInsensitive) == 0
        || fileName.compare(QLatin1String("MD"), Qt::CaseInsensitive) == 0;
}

QString ItemLanguageName(const QString& fileName, const QString& record, const QString& defaultLanguage)
{
    const auto stored = commandTypes().constFind(typeOf(record));
    if (stored != commandTypes().cend())
        return *stored;
    return IsCommandFile(fileName) ? DataLanguageName : defaultLanguage;
}
