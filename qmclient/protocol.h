#pragma once

#include <cstddef>
#include <cstdint>

// Numbers of the OpenQM client protocol, shared by our client library and
// the development server.
namespace qmproto {

inline constexpr std::uint16_t kDefaultPort = 4243;
inline constexpr char kHandshakeByte = 0x06;

inline constexpr std::size_t kRequestHeaderBytes = 6;   // int32 length, int16 command
inline constexpr std::size_t kResponseHeaderBytes = 10; // int32 length, int16 status, int32 value

// Largest packet either side accepts: generous for real records, small
// enough that a hostile length cannot exhaust memory.
inline constexpr std::size_t kMaxPacketBytes = 64u * 1024u * 1024u;
inline constexpr int kMaxCallArguments = 255;
inline constexpr std::size_t kMaxIdBytes = 255;
inline constexpr std::size_t kMaxLoginFieldBytes = 32;

enum Command : std::int16_t {
    CmdQuit = 1,
    CmdGetError = 2,
    CmdAccount = 3,
    CmdOpen = 4,
    CmdClose = 5,
    CmdRead = 6,
    CmdReadL = 7,
    CmdReadLW = 8,
    CmdReadU = 9,
    CmdReadUW = 10,
    CmdSelect = 11,
    CmdReadNext = 12,
    CmdClearSelect = 13,
    CmdReadList = 14,
    CmdRelease = 15,
    CmdWrite = 16,
    CmdWriteU = 17,
    CmdDelete = 18,
    CmdDeleteU = 19,
    CmdCall = 20,
    CmdExecute = 21,
    CmdRespond = 22,
    CmdEndCommand = 23,
    CmdLogin = 24,
    CmdLocalLogin = 25,
    CmdSelectIndex = 26,
    CmdEnterPackage = 27,
    CmdExitPackage = 28,
    CmdLockRecord = 30,
    CmdRecordLocked = 34,
    CmdSetLeft = 42,
    CmdSetRight = 43,
    CmdSelectLeft = 44,
    CmdSelectRight = 45,
    CmdMarkMapping = 46,
};

enum ServerStatus : std::int16_t {
    SvOk = 0,
    SvOnError = 1,
    SvElse = 2,
    SvError = 3,
    SvLocked = 4,
    SvPrompt = 5,
};

// Status values the server reports beside its status.
inline constexpr std::int32_t kStatusRecordNotFound = 3006;
inline constexpr std::int32_t kStatusNoVocEntry = 3007;

inline constexpr int kSelectLists = 11; // lists 0-10

} // namespace qmproto
