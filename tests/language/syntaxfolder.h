#pragma once

#include <QString>

// The shipped syntax folder of the source tree.
inline QString shippedSyntaxFolder()
{
    const QByteArray root = qgetenv("TORVANE_SOURCE_DIR");
    return QString::fromLocal8Bit(root.isEmpty() ? QByteArray(TORVANE_SOURCE_DIR_FALLBACK) : root)
        + QStringLiteral("/syntax");
}
