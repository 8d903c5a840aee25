/*
 * Creates the session class for a database type code. Session is left null and the answer is false
 * for an unknown code or when a constructor throws a std::exception.
 */
#include "customsession.h"

#include "d3session.h"
#include "jrcssession.h"
#include "qmsession.h"
#include "udtsession.h"
#include "uvsession.h"

bool MakeSession(int DBType, std::unique_ptr<TCustomSession>& Session)
{
    // Reset first, so a false answer never leaves a previous session in place.
    Session.reset();
    try {
        switch (DBType) {
        case dbUniVerse:
            Session = std::make_unique<TUVSession>();
            break;
        case dbUniData:
            Session = std::make_unique<TUDTSession>();
            break;
        case dbJBase:
            Session = std::make_unique<TJRCSSession>();
            break;
        case dbD3:
            Session = std::make_unique<TD3Session>();
            break;
        case dbOpenQM:
            Session = std::make_unique<TQMSession>();
            break;
        default:
            return false;
        }
    } catch (const std::exception&) {
        Session.reset();
    }
    return Session != nullptr;
}
