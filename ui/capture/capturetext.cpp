/*
 * Builds the capture window's tab text and caption label from its names, each falling back step by
 * step when a name is empty.
 */
#include "capturetext.h"

#include <QFileInfo>

namespace CaptureText {

QString WindowCaption(const QString& itemName, const QString& localPath)
{
    QString caption = itemName;
    // QFileInfo::fileName drops the folders, so "/tmp/out.txt" gives "out.txt"; an empty path
    // gives an empty name, and the next fallback is used.
    if (caption.isEmpty())
        caption = QFileInfo(localPath).fileName();
    if (caption.isEmpty())
        caption = QStringLiteral("Capture");
    return caption;
}

QString CaptionLabel(const QString& fileName, const QString& itemName, const QString& localPath)
{
    if (!itemName.isEmpty())
        return fileName + QLatin1Char(' ') + itemName;
    if (!localPath.isEmpty())
        return QFileInfo(localPath).fileName();
    return QStringLiteral("Capture Window");
}

} // namespace CaptureText
