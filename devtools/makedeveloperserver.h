#pragma once

#include <memory>

class TCustomDeveloperServer;

// The server object of a database family: 0 UniVerse, 1 UniData, 2 jBASE,
// 3 D3, 4 OpenQM; nullptr for any other code.
std::unique_ptr<TCustomDeveloperServer> MakeDeveloperServer(int dbType);
