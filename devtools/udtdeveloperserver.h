#pragma once

#include "developerserver.h"

// Rocket UniData server: no legacy (Pick-style) dictionaries; the file search converts field marks before
// testing the record; no key help.
class TUDTDeveloperServer : public TCustomDeveloperServer {
public:
    bool SearchFile(const TEditorFileSearch& search, QString& list) override;
    bool KeyHelp(const QString& context, const QString& keyword, QString& text) override;
    bool hasLegacyDicts() const override;

protected:
    std::unique_ptr<TCustomSession> CreateDefaultSession() override;
};
