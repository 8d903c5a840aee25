#pragma once

#include <QString>
#include <QtGlobal>

// The full path of a file in tests/settings/fixtures.
inline QString fixturePath(const QString& name)
{
    return qEnvironmentVariable("TORVANE_SOURCE_DIR", QStringLiteral(TORVANE_SOURCE_DIR_FALLBACK))
        + QStringLiteral("/tests/settings/fixtures/") + name;
}
