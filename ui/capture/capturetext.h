#pragma once

#include <QString>

// The small rules of the capture window that depend on nothing but text.
namespace CaptureText {

// The tab text: the item name, else the local file's name, else "Capture"
// (the window adds the modified marker).
QString WindowCaption(const QString& itemName, const QString& localPath);

// The caption label: file name and item name once the capture has been
// saved as a record, else the local file's name, else "Capture Window".
QString CaptionLabel(const QString& fileName, const QString& itemName, const QString& localPath);

} // namespace CaptureText
