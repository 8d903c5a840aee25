#include "templatecatalog.h"

#include "localfiles.h"

#include <QFileInfo>

QList<TTemplateCategory> listTemplateCategories(const QString& templateFolder)
{
    QList<TTemplateCategory> categories;
    QStringList folders;
    if (!ListSubfolders(templateFolder, folders))
        return categories;
    for (const QString& folder : folders) {
        QStringList files;
        if (!ListFiles(folder, QStringLiteral("*.txt"), files))
            continue;
        TTemplateCategory category{QFileInfo(folder).fileName(), {}};
        for (const QString& file : files) {
            const QString name = StripExtension(file);
            if (!name.isEmpty())
                category.templates.append(name);
        }
        // A category shows only as the heading of its templates.
        if (!category.templates.isEmpty())
            categories.append(category);
    }
    return categories;
}

QString templateFilePath(const QString& templateFolder, const QString& category, const QString& name)
{
    return JoinPath(JoinPath(templateFolder, category), name) + QStringLiteral(".txt");
}

bool readTemplateText(const QString& path, QString& text)
{
    QByteArray bytes;
    QString error;
    if (!ReadFileBytes(path, bytes, error))
        return false;
    text = QString::fromLatin1(bytes);
    return true;
}
