#pragma once

#include <QIcon>

// The explorer's image list: one icon per node image index (0 root,
// 1 category, 2 recent file, 3 system file, 4 regular file, 5 pointer,
// 6 source or favourite file, 7 item). Categories and recent files swap
// their open and closed folder when selected.
QIcon explorerImage(int image);
