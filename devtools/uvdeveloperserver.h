#pragma once

#include "developerserver.h"

// Rocket UniVerse server: the EVAL file search; key help from the server's help files.
class TUVDeveloperServer : public TCustomDeveloperServer {
public:
    bool SearchFile(const TEditorFileSearch& search, QString& list) override;
    bool KeyHelp(const QString& context, const QString& keyword, QString& text) override;

protected:
    std::unique_ptr<TCustomSession> CreateDefaultSession() override;
};
