#pragma once

#include "developerserver.h"

// OpenQM server: the EVAL file search; no key help.
class TQMDeveloperServer : public TCustomDeveloperServer {
public:
    bool SearchFile(const TEditorFileSearch& search, QString& list) override;
    bool KeyHelp(const QString& context, const QString& keyword, QString& text) override;

protected:
    std::unique_ptr<TCustomSession> CreateDefaultSession() override;
    // The OpenQM client library passes each argument in a 32,768-byte buffer.
    bool sendsLongTextsInPieces() const override { return true; }
};
