#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh folder for one test; removed with the object.
class TempDir {
public:
    TempDir();
    QString path() const { return dir.path(); }
    QString file(const QString& name) const { return dir.filePath(name); }
    // Writes bytes to a file below the folder (creating sub-folders) and
    // answers its full path.
    QString write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir dir;
};
