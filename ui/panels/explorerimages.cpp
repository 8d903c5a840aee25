/*
 * Maps each node image number to an icon from the current application style; an unknown number
 * gives an empty icon. withSelected builds the folder pairs for categories and recent files.
 */
#include "explorerimages.h"

#include <QApplication>
#include <QStyle>

namespace {

// Starts from the normal icon and adds every available size of the other one in Selected mode, so
// a selected node draws the second picture.
QIcon withSelected(QStyle* style, QStyle::StandardPixmap normal, QStyle::StandardPixmap selected)
{
    QIcon icon = style->standardIcon(normal);
    const QIcon other = style->standardIcon(selected);
    for (const QSize& size : other.availableSizes())
        icon.addPixmap(other.pixmap(size), QIcon::Selected);
    return icon;
}

}  // namespace

QIcon explorerImage(int image)
{
    QStyle* style = QApplication::style();
    switch (image) {
    case 0: return style->standardIcon(QStyle::SP_DriveNetIcon);
    case 1: return withSelected(style, QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon);
    case 2: return withSelected(style, QStyle::SP_DirOpenIcon, QStyle::SP_DirClosedIcon);
    case 3: return style->standardIcon(QStyle::SP_DriveHDIcon);
    case 4: return style->standardIcon(QStyle::SP_DirIcon);
    case 5: return style->standardIcon(QStyle::SP_DirLinkIcon);
    case 6: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case 7: return style->standardIcon(QStyle::SP_FileIcon);
    default: return QIcon();
    }
}
