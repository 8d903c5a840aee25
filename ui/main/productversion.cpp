/*
 * The build must define TORVANE_VERSION; the caption keeps only its major number, so "2.0.0" gives
 * "Torvane 2".
 */
#include "productversion.h"

#include <QVersionNumber>

#ifndef TORVANE_VERSION
#error "The build gives the version (TORVANE_VERSION)"
#endif

QString ProductVersion() { return QStringLiteral(TORVANE_VERSION); }

QString ProductCaption()
{
    return QStringLiteral("Torvane ")
        + QString::number(QVersionNumber::fromString(ProductVersion()).majorVersion());
}
