/*
 * Maps a database family code to a new server object of that family, owned by the caller through
 * the returned pointer; an unknown code gives nullptr, which callers must check before use.
 */
#include "makedeveloperserver.h"

#include "customsession.h"
#include "d3developerserver.h"
#include "jbdeveloperserver.h"
#include "qmdeveloperserver.h"
#include "udtdeveloperserver.h"
#include "uvdeveloperserver.h"

std::unique_ptr<TCustomDeveloperServer> MakeDeveloperServer(int dbType)
{
    switch (dbType) {
    case dbUniVerse:
        return std::make_unique<TUVDeveloperServer>();
    case dbUniData:
        return std::make_unique<TUDTDeveloperServer>();
    case dbJBase:
        return std::make_unique<TJBDeveloperServer>();
    case dbD3:
        return std::make_unique<TD3DeveloperServer>();
    case dbOpenQM:
        return std::make_unique<TQMDeveloperServer>();
    default:
        return nullptr;
    }
}
