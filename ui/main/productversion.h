#pragma once

#include <QString>

// The product's version, from the one place the build sets it. The window
// caption and the About box both read it here, so they always agree.
QString ProductVersion(); // "2.0.0"
QString ProductCaption(); // "Torvane 2": the name and the major version
