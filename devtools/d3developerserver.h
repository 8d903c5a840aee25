#pragma once

#include "developerserver.h"

// D3 server: the development interface is never probed; only Pick-style dictionaries;
// the file search runs the server's search command; no key help.
class TD3DeveloperServer : public TCustomDeveloperServer {
public:
    bool SearchFile(const TEditorFileSearch& search, QString& list) override;
    bool KeyHelp(const QString& context, const QString& keyword, QString& text) override;
    QString Title() override;
    bool hasModernDicts() const override;
    bool hasPhrases() const override;
    bool doConnected() override;

protected:
    std::unique_ptr<TCustomSession> CreateDefaultSession() override;
};
