#ifndef TORVANE_QMCLIENT_H
#define TORVANE_QMCLIENT_H

/* Torvane's OpenQM client library: the C entry points of the vendor client
 * library, with the same names and signatures, plus length-aware variants
 * that carry records holding NUL bytes.
 *
 * Who owns a returned char*: every entry point below that returns one hands
 * the caller a fresh buffer, to be given back to QMFree, except QMError,
 * whose text belongs to the library (as the vendor library's does). Each
 * entry point's comment says which. NULL is never to be freed. Every failure leaves a non-zero status (QMStatus; -1 when the
 * server gave none) and a text (QMError); a call that succeeds clears the text.
 * Error numbers: 0 ok, 1 server abort or local failure, 2 not found (ELSE),
 * 3 request rejected, 4 locked by another user (QMStatus = holder's user
 * number), 5 the command waits for input.
 * The library keeps up to 10 sessions; calls act on the current one. Calls
 * are serialised: one thread at a time inside the library. */

#ifdef __cplusplus
extern "C" {
#endif

#define QMC_API __attribute__((visibility("default")))

/* Connection and sessions. A negative port means the port written in the
 * host as "name:port" ("[address]:port"), else 4243. A failed QMConnect
 * says why in QMError: "Host not found: <host> (...)", "Connection refused
 * by <host> port <n>", "Connection to <host> port <n> timed out",
 * "Login refused: <server's reason>", or the server's own text when it
 * knows no such account ("Account not found: <account>"). */
QMC_API int QMConnect(char* host, int port, char* user, char* password, char* account);
QMC_API int QMConnectLocal(char* account);
QMC_API int QMConnected(void);
QMC_API void QMDisconnect(void);
QMC_API void QMDisconnectAll(void);
QMC_API int QMGetSession(void);
QMC_API int QMSetSession(int session);
QMC_API int QMLogto(char* account);

/* Files and records. The reads answer a caller-owned buffer (QMFree). */
QMC_API int QMOpen(char* file);
QMC_API void QMClose(int fno);
QMC_API char* QMRead(int fno, char* id, int* err);
QMC_API char* QMReadl(int fno, char* id, int wait, int* err);
QMC_API char* QMReadu(int fno, char* id, int wait, int* err);
QMC_API void QMWrite(int fno, char* id, char* data);
QMC_API void QMWriteu(int fno, char* id, char* data);
QMC_API void QMDelete(int fno, char* id);
QMC_API void QMDeleteu(int fno, char* id);
QMC_API void QMRelease(int fno, char* id);
QMC_API int QMRecordlock(int fno, char* id, int update, int wait);
QMC_API void QMMarkMapping(int fno, int state);

/* Length-aware records: `len` receives or gives the byte count. Every
 * buffer answered here is the caller's (QMFree). */
QMC_API char* QMReadN(int fno, char* id, int* len, int* err);
QMC_API char* QMReadlN(int fno, char* id, int wait, int* len, int* err);
QMC_API char* QMReaduN(int fno, char* id, int wait, int* len, int* err);
QMC_API void QMWriteN(int fno, char* id, char* data, int len);
QMC_API void QMWriteuN(int fno, char* id, char* data, int len);
QMC_API char* QMExecuteN(char* cmd, int* len, int* err);
QMC_API char* QMRespondN(char* text, int* len, int* err);

/* Select lists. QMReadList, QMReadNext, QMSelectLeft and QMSelectRight
 * answer a caller-owned buffer (QMFree), or NULL when there is none. */
QMC_API void QMSelect(int fno, int listno);
QMC_API char* QMReadList(int listno);
QMC_API char* QMReadNext(short listno);
QMC_API void QMClearSelect(int listno);
QMC_API void QMSelectIndex(int fno, char* indexname, char* indexvalue, int listno);
QMC_API char* QMSelectLeft(int fno, char* indexname, int listno);
QMC_API char* QMSelectRight(int fno, char* indexname, int listno);
QMC_API void QMSetLeft(int fno, char* indexname);
QMC_API void QMSetRight(int fno, char* indexname);

/* Commands and subroutines. QMExecute and QMRespond answer a caller-owned
 * buffer (QMFree). */
QMC_API char* QMExecute(char* cmd, int* err);
QMC_API char* QMRespond(char* text, int* err);
QMC_API void QMEndCommand(void);
/* Each argument is a caller buffer of at least 32,768 bytes (or of its own
 * text's length + 1 when longer); a returned value that does not fit is cut
 * to the buffer and the loss is reported through QMError. */
QMC_API void QMCall(char* name, short argc, ...);

/* Outcome of the last call.
 * QMError answers the current session's own text, owned by the library:
 * never free it. It stays valid until the next call on that session (copy it
 * to keep it). QMFree leaves such a pointer alone if it gets one, but the
 * vendor library aborts the process, so a caller must not rely on that.
 * QMFree takes back a buffer that any other entry point answered. */
QMC_API char* QMError(void);
QMC_API int QMStatus(void);
QMC_API void QMFree(void* p);

/* Local dynamic-array helpers. Those answering char* hand over a
 * caller-owned buffer (QMFree). */
QMC_API char* QMExtract(char* src, int fno, int vno, int svno);
QMC_API char* QMReplace(char* src, int fno, int vno, int svno, char* new_data);
QMC_API char* QMIns(char* src, int fno, int vno, int svno, char* new_data);
QMC_API char* QMDel(char* src, int fno, int vno, int svno);
QMC_API int QMDcount(char* src, char* delim);
QMC_API char* QMField(char* src, char* delim, int first, int occurrences);
QMC_API char* QMChange(char* src, char* old_text, char* new_text, int occurrences, int start);
QMC_API int QMLocate(char* item, char* src, int fno, int vno, int svno, int* pos, char* order);
QMC_API int QMMatch(char* str, char* pattern);
QMC_API char* QMMatchfield(char* str, char* pattern, int component);

/* Other spellings of two entry points that callers bind by name (buffers as
 * QMReadl and QMMatchfield: the caller's, QMFree). */
QMC_API char* QMReadL(int fno, char* id, int wait, int* err);
QMC_API char* QMMatchField(char* str, char* pattern, int component);

#ifdef __cplusplus
}
#endif

#endif
