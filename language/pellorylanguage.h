#pragma once

#include "basiclanguage.h"

// The PELLORY family: a BASIC variant with the same commands as BASIC.
class TPELLORYLanguage : public TBasicLanguage {
public:
    TPELLORYLanguage() { FLanguageFile = QStringLiteral("pellory.txt"); }
};
