// File, record, lock and select-list requests of ServerSession.
#include "serversession.h"

#include "bytetext.h"
#include "marks.h"
#include "servershared.h"

#include <algorithm>

using namespace qmproto;

namespace devserver {

namespace {

// The most slots the file table may have. Once that many are open, OPEN is rejected instead of
// growing m_files.
constexpr std::size_t kMaxOpenFiles = 1000;

// The status of a write the server refuses (an id holding a mark).
constexpr std::int32_t kStatusWriteRefused = 3000;
const QString kMarkInIdRefusal
    = QStringLiteral("Record id holds a mark character (bytes 0xFB to 0xFF): it cannot be written");

} // namespace

// File numbers start at 1, and number n is m_files[n-1]. Zero, negatives, numbers past the table
// and closed slots all give null, so a closed number stays invalid until openFile reuses its slot.
ServerSession::OpenedFile* ServerSession::fileFor(std::int16_t fno)
{
    if (fno < 1 || static_cast<std::size_t>(fno) > m_files.size())
        return nullptr;
    OpenedFile& file = m_files[static_cast<std::size_t>(fno) - 1];
    return file.open ? &file : nullptr;
}

std::string ServerSession::openFile(const std::string& payload)
{
    QString error;
    const auto file = m_account->openFile(latin1(payload), &error);
    if (!file) {
        // If the account cannot open the name, the reply is SV_ELSE, and the account's reason is
        // kept in m_lastError.
        m_lastError = error;
        return notFound(kStatusNoVocEntry);
    }
    // The lowest closed slot is reused first. For example, with files 1 and 3 open and 2 closed,
    // the next open gets number 2; the table only grows when every slot is open.
    std::size_t slot = 0;
    while (slot < m_files.size() && m_files[slot].open)
        ++slot;
    if (slot == m_files.size()) {
        if (m_files.size() >= kMaxOpenFiles)
            return rejected(QStringLiteral("Too many open files"));
        m_files.emplace_back();
    }
    // Mark mapping is turned on for each newly opened file, whatever the reused slot held before.
    m_files[slot] = OpenedFile{*file, true, true};
    return ok(PayloadWriter().int16(static_cast<std::int32_t>(slot + 1)).take());
}

std::string ServerSession::invalidFileNumber()
{
    return rejected(QStringLiteral("Invalid file number"));
}

std::string ServerSession::closeFile(const std::string& payload)
{
    PayloadReader reader(payload);
    std::int16_t fno = 0;
    if (!reader.int16(fno))
        return malformed();
    OpenedFile* file = fileFor(fno);
    if (!file)
        return invalidFileNumber();
    // Closing only marks the slot closed. It does not release locks held on records of this file.
    file->open = false;
    return ok();
}

// Returns 0 when the lock is granted, otherwise the holder's user number, which callers send back
// as SV_LOCKED. A waiting lock is given m_peerGone so the wait can notice a vanished client.
int ServerSession::takeLock(const OpenedFile& file, const QString& id, bool update, bool wait)
{
    const auto kind = update ? LockTable::Kind::Update : LockTable::Kind::Shared;
    // The key names the file in the shared lock table, so every session that opens the same file
    // competes for the same locks.
    const QString key = LockTable::fileKey(file.file);
    if (!wait)
        return m_shared.locks.tryLock(key, id, m_userNumber, kind);
    return m_shared.locks.lockWait(key, id, m_userNumber, kind, m_peerGone);
}

std::string ServerSession::read(std::int16_t command, const std::string& payload)
{
    PayloadReader reader(payload);
    std::int16_t fno = 0;
    if (!reader.int16(fno))
        return malformed();
    // The id is everything after the file number, read as Latin-1.
    const QString id = latin1(reader.rest());
    OpenedFile* file = fileFor(fno);
    QString error;
    if (!file)
        return invalidFileNumber();
    // An id holding a mark byte gets not-found before validation, since no stored record can carry
    // such an id.
    if (holdsMark(id)) // no such record can exist
        return notFound(kStatusRecordNotFound);
    if (!DirectoryFile::isValidId(id, &error))
        return rejected(error);
    // Plain READ takes no lock. READU and READUW take an update lock and the others a shared one;
    // READLW and READUW wait, and the rest fail at once with the holder.
    if (command != CmdRead) {
        const bool update = command == CmdReadU || command == CmdReadUW;
        const bool wait = command == CmdReadLW || command == CmdReadUW;
        // The lock is taken before the read and stays held even when the record is missing, so a
        // client can lock an id it is about to create.
        if (const int holder = takeLock(*file, id, update, wait))
            return encodeResponse(SvLocked, holder);
    }
    std::string record;
    switch (file->file.readBytes(id, record, &error)) {
    case ItemStatus::Ok:
        // With mapping off, each 0xFE byte of the record becomes '\n'.
        if (!file->markMapping) // the client wants line breaks for field marks
            std::replace(record.begin(), record.end(), char(0xFE), '\n');
        return ok(record);
    case ItemStatus::NotFound:
        return notFound(kStatusRecordNotFound);
    default:
        return rejected(error);
    }
}

std::string ServerSession::write(bool keepLock, std::string& payload)
{
    PayloadReader reader(payload);
    std::int16_t fno = 0;
    std::int16_t idLength = 0;
    std::string id;
    // The layout is an int16 file number, an int16 id length, that many id bytes, and then the
    // record. A negative length or a short payload counts as malformed.
    if (!reader.int16(fno) || !reader.int16(idLength) || idLength < 0
        || !reader.bytes(static_cast<std::size_t>(idLength), id))
        return malformed();
    OpenedFile* file = fileFor(fno);
    if (!file)
        return invalidFileNumber();
    // An id holding a mark is refused with SV_ON_ERROR and status 3000 before anything is written.
    if (holdsMark(latin1(id)))
        return encodeResponse(SvOnError, kStatusWriteRefused, bytesOf(kMarkInIdRefusal));
    // The header is cut off in place so that the record can be moved into writeBytes instead of
    // copied. The caller's payload is moved-from after this point.
    payload.erase(0, payload.size() - reader.remaining()); // the record is what is left
    QString error;
    if (file->file.writeBytes(latin1(id), std::move(payload), !file->markMapping, &error) != ItemStatus::Ok)
        return aborted(error);
    // The lock is released only after a successful write; a failed write returns above with the
    // lock still held.
    if (!keepLock)
        m_shared.locks.release(LockTable::fileKey(file->file), latin1(id), m_userNumber);
    return ok();
}

std::string ServerSession::remove(bool keepLock, const std::string& payload)
{
    PayloadReader reader(payload);
    std::int16_t fno = 0;
    if (!reader.int16(fno))
        return malformed();
    const QString id = latin1(reader.rest());
    OpenedFile* file = fileFor(fno);
    if (!file)
        return invalidFileNumber();
    if (holdsMark(id))
        return notFound(kStatusRecordNotFound);
    QString error;
    const ItemStatus status = file->file.remove(id, &error);
    // Only Refused and IoError abort. Removing a missing record answers OK and still releases the
    // lock.
    if (status == ItemStatus::Refused || status == ItemStatus::IoError)
        return aborted(error);
    if (!keepLock)
        m_shared.locks.release(LockTable::fileKey(file->file), id, m_userNumber);
    return ok();
}

std::string ServerSession::release(const std::string& payload)
{
    PayloadReader reader(payload);
    std::int16_t fno = 0;
    if (!reader.int16(fno))
        return malformed();
    const QString id = latin1(reader.rest());
    // File number 0 with no id releases every lock the user holds in any file. A valid file with
    // no id releases that file's locks, and an id releases just that record.
    if (fno == 0 && id.isEmpty()) {
        m_shared.locks.releaseAll(m_userNumber);
        return ok();
    }
    OpenedFile* file = fileFor(fno);
    if (!file)
        return invalidFileNumber();
    const QString key = LockTable::fileKey(file->file);
    if (id.isEmpty())
        m_shared.locks.releaseFile(key, m_userNumber);
    else
        m_shared.locks.release(key, id, m_userNumber);
    return ok();
}

std::string ServerSession::lockRecord(const std::string& payload)
{
    PayloadReader reader(payload);
    std::int16_t fno = 0;
    std::int16_t flags = 0;
    if (!reader.int16(fno) || !reader.int16(flags))
        return malformed();
    const QString id = latin1(reader.rest());
    OpenedFile* file = fileFor(fno);
    QString error;
    if (!file)
        return invalidFileNumber();
    if (!DirectoryFile::isValidId(id, &error))
        return rejected(error);
    // Flag bit 1 asks for an update lock instead of a shared one, and bit 2 asks not to wait.
    // Flags 0 take a shared lock and wait; flags 3 take an update lock without waiting.
    if (const int holder = takeLock(*file, id, flags & 1, !(flags & 2)))
        return encodeResponse(SvLocked, holder);
    return ok();
}

std::string ServerSession::recordLocked(const std::string& payload)
{
    PayloadReader reader(payload);
    std::int16_t fno = 0;
    if (!reader.int16(fno))
        return malformed();
    OpenedFile* file = fileFor(fno);
    if (!file)
        return invalidFileNumber();
    int holder = 0;
    // The id is not validated here. The reply carries the state as an int32 payload and the holder
    // as the reply value.
    const int state = m_shared.locks.lockState(LockTable::fileKey(file->file), latin1(reader.rest()),
                                               m_userNumber, &holder);
    return ok(PayloadWriter().int32(state).take(), holder);
}

std::string ServerSession::markMapping(const std::string& payload)
{
    PayloadReader reader(payload);
    std::int16_t fno = 0;
    std::int16_t state = 0;
    if (!reader.int16(fno) || !reader.int16(state))
        return malformed();
    OpenedFile* file = fileFor(fno);
    if (!file)
        return invalidFileNumber();
    // Any nonzero state turns mapping on.
    file->markMapping = state != 0;
    return ok();
}

std::string ServerSession::select(const std::string& payload)
{
    PayloadReader reader(payload);
    std::int16_t fno = 0;
    std::int16_t listNo = 0;
    if (!reader.int16(fno) || !reader.int16(listNo))
        return malformed();
    OpenedFile* file = fileFor(fno);
    if (!file)
        return invalidFileNumber();
    if (!SelectLists::isValidNumber(listNo))
        return rejected(QStringLiteral("Invalid select list number"));
    // The ids of the file at this moment replace whatever list listNo held, and the reply value is
    // how many there are.
    const QStringList ids = file->file.ids();
    m_lists.set(listNo, ids);
    return ok({}, static_cast<std::int32_t>(ids.size()));
}

std::string ServerSession::listRequest(std::int16_t command, const std::string& payload)
{
    PayloadReader reader(payload);
    std::int16_t listNo = 0;
    if (!reader.int16(listNo))
        return malformed();
    if (!SelectLists::isValidNumber(listNo))
        return rejected(QStringLiteral("Invalid select list number"));
    if (command == CmdClearSelect) {
        m_lists.clear(listNo);
        return ok();
    }
    // READLIST answers every id takeAll gives in one reply, joined by field marks.
    if (command == CmdReadList)
        return ok(bytesOf(m_lists.takeAll(listNo).join(kFieldMark)));
    // Any other list command gets the next id, or SV_ELSE with value 0 once nothing is left.
    const auto id = m_lists.next(listNo);
    return id ? ok(bytesOf(*id)) : notFound(0);
}

} // namespace devserver
