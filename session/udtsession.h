#pragma once

#include "uosession.h"

// The UniData session: UniObjects with database type 2.
class TUDTSession : public TUOSession {
public:
    explicit TUDTSession(std::shared_ptr<IUOComponentFactory> Factory = PlatformUOComponentFactory());

    int DBType() override;
    bool GetFileList(TFileListFlags Flags, QString& List) override;
};
