/*
 * Maps UniObjects error numbers to message texts through a lookup table built on first use. The
 * same file also holds a fixed set of numbers that mean the server connection has been lost. Two
 * negative numbers are answered before the table is consulted, and any unknown number gets a
 * generic text that includes the number.
 */
#include "uoerrortext.h"

#include <QHash>
#include <QSet>

namespace {

// Error numbers of the UniObjects component and their messages.
const QHash<int, QString>& ErrorTable()
{
    // As a function-local static, the table is built once, on the first call, and shared by every
    // later lookup.
    static const QHash<int, QString> table {
        { 0, QStringLiteral("Cannot access UniObjects, please install UniDK.") },
        { 14002, QStringLiteral("No such file or directory") },
        { 14005, QStringLiteral("I/O error") },
        { 14009, QStringLiteral("Bad file number") },
        { 14012, QStringLiteral("No memory available") },
        { 14013, QStringLiteral("Permission denied") },
        { 14022, QStringLiteral("Invalid argument") },
        { 14023, QStringLiteral("File table overflow") },
        { 14024, QStringLiteral("Too many open files") },
        { 14028, QStringLiteral("No space left on device") },
        { 14551, QStringLiteral("Network is unreachable") },
        { 22004, QStringLiteral("The last record in the select list ") },
        { 22005, QStringLiteral("Not a file identifier") },
        { 30001, QStringLiteral("Record not found") },
        { 30002, QStringLiteral("This file or record is locked by another user") },
        { 30095, QStringLiteral("The file ID is incorrect for the current session") },
        { 30097, QStringLiteral("The select operation failed ") },
        { 30098, QStringLiteral("The task lock number specified is invalid ") },
        { 30099,
            QStringLiteral(
                "The file was opened for sequential access and you have attempted hashed access") },
        { 30100,
            QStringLiteral(
                "The file was opened for hashed access and you have attempted sequential access") },
        { 30101, QStringLiteral("The operation using FileSeek failed") },
        { 30103, QStringLiteral("The key used to set or retrieve an @variable is invalid") },
        { 30105, QStringLiteral("Unable to load the subroutine on server") },
        { 30106, QStringLiteral("Too few or too many arguments supplied to the subroutine") },
        { 30107, QStringLiteral("The subroutine failed to complete successfully ") },
        { 30108, QStringLiteral("The I-type operation failed to complete") },
        { 30109, QStringLiteral("The I-type failed to load ") },
        { 30110, QStringLiteral("The I-type has not been compiled ") },
        { 30111, QStringLiteral("This is not an I-type or the I-type is corrupt") },
        { 30112, QStringLiteral("The specified file name is null ") },
        { 30113, QStringLiteral("Weofseq failed") },
        { 30114, QStringLiteral("An execute is currently active") },
        { 30115, QStringLiteral("An execute is currently not active") },
        { 30124, QStringLiteral("Transaction is active") },
        { 30125, QStringLiteral("Cannot access part files") },
        { 30126, QStringLiteral("Failed to cancel an execute") },
        { 30127, QStringLiteral("Bad key for the HostType property") },
        { 30128, QStringLiteral("The creation of a sequential file failed") },
        { 30129, QStringLiteral("Failed to duplicate a pipe handle") },
        { 31000, QStringLiteral("No VOC record") },
        { 31001, QStringLiteral("No pathname in VOC record") },
        { 39101, QStringLiteral("The server is not responding") },
        { 39119, QStringLiteral("The server is waiting for input to a command") },
        { 39120, QStringLiteral("The session is not open") },
        { 39121, QStringLiteral("The UniVerse license has expired") },
        { 39122, QStringLiteral("The client and the server are not running at the same release level ") },
        { 39123,
            QStringLiteral(
                "Client or server is not running at the same release level as the communications support") },
        { 39124, QStringLiteral("You are trying to communicate with the wrong client or server ") },
        { 39125,
            QStringLiteral(
                "The directory you are connecting to does not exist, or is not a UniVerse account") },
        { 39127, QStringLiteral("Unable to find the UV account directory") },
        { 39128, QStringLiteral("An invalid pathname was found in the UV.ACCOUNT file") },
        { 39129, QStringLiteral("The account name supplied is not an account") },
        { 39130, QStringLiteral("The UV.ACCOUNT file could not be found or opened") },
        { 39131, QStringLiteral("Failed to attach to the specified account") },
        { 39134, QStringLiteral("The user limit has been reached on the server") },
        { 39201, QStringLiteral("The server failed to connect to the socket") },
        { 39210,
            QStringLiteral("The server failed to select on input channel. When you see this error, you must "
                           "quit and re-open the session") },
        { 39211, QStringLiteral("The select has timed out") },
        { 40001, QStringLiteral("Pointer error in a sequential file operation") },
        { 40002, QStringLiteral("The session is already open") },
        { 40003, QStringLiteral("An invalid parameter was passed to a subroutine ") },
        { 40004, QStringLiteral("An incorrect object was passed") },
        { 40005, QStringLiteral("The NextBlock method was used but there are no more blocks to receive") },
        { 40006,
            QStringLiteral(
                "The Reply method can only be used when the Response property is set to UVS_REPLY ") },
        { 40007, QStringLiteral("The dictionary entry does not have a valid TYPE") },
        { 40008, QStringLiteral("The dictionary entry is invalid") },
        { 40009, QStringLiteral("Unable to convert the data in the field") },
        { 80011, QStringLiteral("Login failed (invalid username or password)") },
        { 80019, QStringLiteral("Password has expired") },
        { 80036, QStringLiteral("Unable to set remote authorization") },
        { 80144, QStringLiteral("The account has expired") },
        { 80147, QStringLiteral("Unable to run as the given user") },
        { 80148, QStringLiteral("Unable to update user details") },
        { 81001, QStringLiteral("The connection is bad") },
        { 81002, QStringLiteral("The connection is broken") },
        { 81005,
            QStringLiteral(
                "The version of the RPC on the server is different from the version on the client") },
        { 81007, QStringLiteral("No more connections available") },
        { 81009, QStringLiteral("The RPC failed") },
        { 81011, QStringLiteral("The host name specified is not valid, or the host is not responding") },
        { 81014, QStringLiteral("Cannot find the service in the uvrpcservices file") },
        { 81015, QStringLiteral("The connection has timed out") },
        { 81016, QStringLiteral("The connection was refused as the RPC daemon is not running") },
        { 81017, QStringLiteral("Failed to initialize network interface") },
        { 81018, QStringLiteral("The RPC service has been paused") },
        { 81019, QStringLiteral("An invalid transport type has been used") },
        { 81020, QStringLiteral("Invalid pipe handle") },
        { 81021, QStringLiteral("Error writing to pipe") },
        { 81022, QStringLiteral("Error reading from pipe") },
    };
    return table;
}

} // namespace

// Example: 30001 gives "Record not found"; 99 is not in the table, so it gives "Unknown Error 99";
// -5 skips the table and gives "Unknown Error -5".
QString UOErrorText(int Code)
{
    // The two negative codes are checked first because the table holds no negative keys.
    // TUOSession uses these values for a missing connection and for a bad file handle.
    if (Code == -2)
        return QStringLiteral("Not a valid open file handle");
    if (Code == -1)
        return QStringLiteral("No session open and connected");
    // Negative codes other than -1 and -2 go straight to the generic text.
    if (Code >= 0) {
        // constFind does a single lookup without copying the shared table.
        const auto found = ErrorTable().constFind(Code);
        if (found != ErrorTable().constEnd())
            return *found;
    }
    // The number is appended so that a code with no message can still be traced.
    return QStringLiteral("Unknown Error ") + QString::number(Code);
}

// Counts the table entries only; the two negative codes answered above are not included.
int UOErrorTableSize() { return int(ErrorTable().size()); }

// TUOSession::SetLastError calls this for every error number it stores, and a true answer sets the
// session's connection-lost flag.
bool UOErrorMeansConnectionLost(int Code)
{
    // Each number in this set also has a message in the table above, so a lost connection still
    // gets readable text.
    static const QSet<int> lost { 14551, 39101, 39120, 39210, 81001, 81002, 81009, 81011, 81015, 81021,
        81022 };
    return lost.contains(Code);
}
