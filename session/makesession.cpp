#include "customsession.h"

bool MakeSession(int DBType, std::unique_ptr<TCustomSession>& Session)
{
    Q_UNUSED(DBType);
    Session.reset();
    return false;
}
