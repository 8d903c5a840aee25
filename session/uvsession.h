#pragma once

#include "uosession.h"

// The UniVerse session: UniObjects with database type 1.
class TUVSession : public TUOSession {
public:
    explicit TUVSession(std::shared_ptr<IUOComponentFactory> Factory = PlatformUOComponentFactory());

    int DBType() override;
    bool GetFileList(TFileListFlags Flags, QString& List) override;
};
