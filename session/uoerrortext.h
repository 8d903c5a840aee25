#pragma once

#include <QString>

// The message for a UniObjects error number: -1 not connected, -2 bad file
// handle, 0 component missing, the component's own numbers above that;
// "Unknown Error " + code for anything else.
QString UOErrorText(int Code);

// Number of component error numbers that have a message of their own.
int UOErrorTableSize();

// Whether a UniObjects error number says the connection to the server is
// gone (broken, timed out, not responding, the session no longer open).
bool UOErrorMeansConnectionLost(int Code);
