/*
 * Serves the client window's requests on one program item. These are: open it with a lock, save it
 * with a change description and version history, release it, compile or catalog it, fetch an old
 * version, list its history and show its properties. Each handler reads field-mark separated
 * InData (field 1 prompt names, field 2 their answers, then file and item) and answers through
 * OutData, Params or a failure status on the InterfaceCall. The action number picks whether a call
 * only announces or prepares a step, or performs it. Locks go through the shared LockTable under
 * the session's user number.
 */
#include "interfaceoperations.h"

#include "account.h"
#include "bytetext.h"
#include "commandnames.h"
#include "commandregistry.h"
#include "commands/featureverbs.h"
#include "locktable.h"
#include "marks.h"
#include "sessiondirectory.h"
#include "versionstore.h"

#include <QCryptographicHash>
#include <QStringList>

namespace devserver {

namespace {

    const QString kDescriptionPrompt = QStringLiteral("DESCRIPTION");

    // True only for "-1" or "1" after trimming. Empty or any other text is false.
    bool isTrue(const QString& flag)
    {
        const QString f = flag.trimmed();
        return f == u"-1" || f == u"1";
    }

    // One mandatory text prompt for the description of a change.
    QString descriptionPrompt()
    {
        // The first value is the name that answer() later looks up, so save finds the user's reply
        // under kDescriptionPrompt.
        return QStringList { kDescriptionPrompt, QStringLiteral("Describe this change"), QStringLiteral("1"),
            QStringLiteral("Kept with this version in the item's history"), QStringLiteral("0"), QString() }
            .join(kFieldMark);
    }

    QString timestamp(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

    // The features named to the client at initialisation.
    const QString kFeatures = QStringLiteral("SAVECHECK");

    // What a checked save carries in Params: the SHA-256 (lower-case hex) of
    // the record's bytes as the window last saw them.
    QString itemHash(const QString& record)
    {
        // The hash is taken over the bytes bytesOf gives for the record, so the client must hash
        // the same bytes to match.
        const std::string bytes = bytesOf(record);
        return QString::fromLatin1(QCryptographicHash::hash(
            QByteArrayView(bytes.data(), qsizetype(bytes.size())), QCryptographicHash::Sha256)
                                       .toHex());
    }

} // namespace

// Fields count from 1: field(3) is the text between the second and third field marks. A field past
// the end is empty.
QString InterfaceCall::field(int n) const { return inData.section(kFieldMark, n - 1, n - 1); }

QString InterfaceCall::answer(const QString& name) const
{
    // Names in field 1 and answers in field 2 pair up by value position. An unknown name, or a
    // name with no answer at its position, gives empty.
    const QStringList names = field(1).split(kValueMark);
    const QStringList values = field(2).split(kValueMark);
    const qsizetype at = names.indexOf(name);
    return at >= 0 ? values.value(at) : QString();
}

std::optional<DirectoryFile> InterfaceOperations::openFile(InterfaceCall& call, const QString& file)
{
    // A failure sets status 3 but still returns the empty optional, so callers only test the
    // result.
    auto opened = m_context.account->openFile(file);
    if (!opened)
        call.fail(3, QStringLiteral("Cannot open file %1").arg(file));
    return opened;
}

std::optional<DirectoryFile> InterfaceOperations::openFileForItem(
    InterfaceCall& call, const QString& file, const QString& item)
{
    auto opened = openFile(call, file);
    // The item name is checked only once the file has opened, so a bad file is reported first.
    if (opened && !DirectoryFile::isValidId(item)) {
        call.fail(3, QStringLiteral("%1 is not a valid item name").arg(item));
        return std::nullopt;
    }
    return opened;
}

int InterfaceOperations::lockHolder(const DirectoryFile& file, const QString& item) const
{
    if (!m_context.locks)
        return 0;
    // Reports who would block an update lock, without taking one. With no lock table it is 0.
    return m_context.locks->conflictingHolder(
        LockTable::fileKey(file), item, m_context.userNumber, LockTable::Kind::Update);
}

bool InterfaceOperations::takeLock(const DirectoryFile& file, const QString& item, int* holder) const
{
    *holder = m_context.locks ? m_context.locks->tryLock(
                  LockTable::fileKey(file), item, m_context.userNumber, LockTable::Kind::Update)
                              : 0;
    return *holder == 0;
}

// Who holds a lock, as this server knows them: login name, where connected
// from and the user number; the number alone once that user has gone.
QString InterfaceOperations::holderName(int holder) const
{
    return m_context.sessions ? m_context.sessions->describe(holder) : QString::number(holder);
}

void InterfaceOperations::initialise(InterfaceCall& call)
{
    // Action 1 answers "1" in Params; any other action gets the feature list in OutData.
    if (call.action == 1)
        call.params = QStringLiteral("1");
    else
        call.outData = kFeatures;
}

// A save whose Params carries the hash of what the window saw is refused
// with status 6 when the stored item (empty when there is none) differs; the
// stored item goes back in OutData for the client to show.
bool InterfaceOperations::changedSinceSeen(
    InterfaceCall& call, const DirectoryFile& file, const QString& item)
{
    const QString seen = call.params.trimmed();
    // Empty Params means the client sent no hash, so the check is skipped.
    if (seen.isEmpty())
        return false;
    QString stored;
    // A missing or unreadable item is hashed as empty text, so a window that saw a new, empty item
    // still matches.
    if (file.read(item, stored) != ItemStatus::Ok)
        stored.clear();
    if (itemHash(stored) == seen)
        return false;
    // The stored text replaces the record the client sent in OutData, so the client sees what is
    // really there.
    call.params.clear();
    call.outData = stored;
    call.fail(6, QStringLiteral("%1 %2 was changed since it was read; not saved").arg(call.field(3), item));
    return true;
}

// InData: answers F file F item F read-only F refresh F preview.
void InterfaceOperations::read(InterfaceCall& call)
{
    const QString fileName = call.field(3);
    const QString item = call.field(4);
    const bool readOnly = isTrue(call.field(5));
    const auto file = openFileForItem(call, fileName, item);
    if (!file)
        return;
    int holder = 0;
    // A read-only open takes no lock. Otherwise an update lock is tried without waiting, and
    // holder is set to whoever blocks it.
    const bool locked = !readOnly && !takeLock(*file, item, &holder);
    const QString lockMessage
        = QStringLiteral("This record is locked by user %1. Opening Read Only").arg(holderName(holder));
    // Action 5 only settles the lock and does not read the record. Params is 3 when locked and 1
    // when free, and a lock taken here stays held.
    if (call.action == 5) {
        // Status 2: the user is told once, and the open goes on read-only.
        call.params = locked ? QStringLiteral("3") : QStringLiteral("1");
        if (locked)
            call.fail(2, lockMessage);
        return;
    }
    QString record;
    const ItemStatus found = file->read(item, record);
    // Any status other than Ok or NotFound is a read error.
    if (found != ItemStatus::Ok && found != ItemStatus::NotFound) {
        call.fail(1, QStringLiteral("Cannot read %1 %2").arg(fileName, item));
        return;
    }
    // A missing item opens as a new, empty item only when this user got the lock. A read-only or
    // locked open of a missing item fails.
    if (found == ItemStatus::NotFound && (readOnly || locked)) {
        call.fail(1, QStringLiteral("%1 %2 does not exist").arg(fileName, item));
        return;
    }
    call.outData = record;
    // OutData holds the record, empty for a new item. Params 3 with status 2 tells the client it
    // is read-only because of the lock.
    call.params = locked ? QStringLiteral("3") : QString();
    if (locked)
        call.fail(2, lockMessage);
}

// Save: answers F file F item F read-only. Save under another name:
// answers F new file F new item F old file F old item.
void InterfaceOperations::save(InterfaceCall& call)
{
    const QString fileName = call.field(3);
    const QString item = call.field(4);
    // Five or more field marks mean six fields, which is the save-as form. A plain save has five
    // fields and four marks.
    const bool saveAs = call.inData.count(kFieldMark) >= 5;
    const auto file = openFileForItem(call, fileName, item);
    if (!file)
        return;
    // Field 5 is the read-only flag only in the plain form; in save-as it is the old file name.
    if (!saveAs && isTrue(call.field(5))) {
        call.fail(3, QStringLiteral("%1 %2 is open read-only; not saved").arg(fileName, item));
        return;
    }
    // This first check only looks for another holder without taking the lock, so the user is not
    // asked for a description of an item someone else holds.
    if (const int holder = lockHolder(*file, item)) {
        call.fail(3,
            QStringLiteral("%1 %2 is locked by user %3; not saved").arg(fileName, item, holderName(holder)));
        return;
    }
    // The hash check is skipped for save-as, because the target was never read in this window.
    if (!saveAs && changedSinceSeen(call, *file, item))
        return;
    // Action 7 only asks for the description: Params is 2 and the prompt goes in OutData. The
    // write happens on a later call that carries the answer.
    if (call.action == 7) {
        call.params = QStringLiteral("2");
        call.outData = descriptionPrompt();
        return;
    }
    const QString description = call.answer(kDescriptionPrompt).trimmed();
    if (description.isEmpty()) {
        call.fail(1, QStringLiteral("A description of the change is required; not saved"));
        return;
    }
    // Now the lock is really taken, and it stays held after the save. The hash is checked again
    // because the item may have changed while the description was typed.
    int holder = 0;
    if (!takeLock(*file, item, &holder)) {
        call.fail(1,
            QStringLiteral("%1 %2 is locked by user %3; not saved").arg(fileName, item, holderName(holder)));
        return;
    }
    if (!saveAs && changedSinceSeen(call, *file, item))
        return;
    // The record to save arrives in OutData.
    const QString record = call.outData;
    QString oldRecord;
    // The old content is read before the write so that it can become the first version.
    const bool existed = file->read(item, oldRecord) == ItemStatus::Ok;
    QString error;
    if (file->write(item, record, &error) != ItemStatus::Ok) {
        call.fail(1, QStringLiteral("%1 %2 not saved: %3").arg(fileName, item, error));
        return;
    }
    // The old content is stored before the new version is added, so it becomes version 1 and the
    // new record version 2. An item that did not exist gets its first saved record as version 1.
    if (existed)
        keepFirstVersion(fileName, item, oldRecord);
    // Here the write has already happened. Status 2 tells the client the item is saved but has no
    // history entry, and OutData is left as sent.
    if (!VersionStore(*m_context.account)
             .add(fileName, item, record, m_context.userName, description, &error)) {
        call.params.clear();
        call.fail(
            2, QStringLiteral("%1 %2 saved, but its version was not kept: %3").arg(fileName, item, error));
        return;
    }
    // On success Params is cleared and the saved record is echoed back.
    call.params.clear();
    call.outData = record;
}

// An item saved here for the first time keeps what it held before as version 1.
void InterfaceOperations::keepFirstVersion(const QString& file, const QString& item, const QString& oldRecord)
{
    VersionStore store(*m_context.account);
    // This runs only when the item has no history yet, and that version carries no user name.
    if (store.history(file, item).isEmpty())
        store.add(
            file, item, oldRecord, QString(), QStringLiteral("As it was before the first saved change"));
}

void InterfaceOperations::release(InterfaceCall& call)
{
    // Action 21 releases nothing.
    if (call.action == 21)
        return;
    const auto file = m_context.account->openFile(call.field(3));
    // An unopenable file or a missing lock table does nothing, and no failure is reported.
    if (file && m_context.locks)
        m_context.locks->release(LockTable::fileKey(*file), call.field(4), m_context.userNumber);
}

// Runs BASIC or CATALOG on the stored item; the output goes back in Params.
void InterfaceOperations::build(InterfaceCall& call, bool catalog)
{
    if (call.action == 11 || call.action == 13) { // announced: nothing to ask
        call.params.clear();
        return;
    }
    const auto file = QuotedCommandName(call.field(3));
    // Both names must be quotable as command arguments. The failure reason names the file when it
    // fails and the item otherwise.
    const auto item = QuotedCommandName(call.field(4));
    if (!file || !item) {
        call.fail(1, UnquotableNameReason(file ? call.field(4) : call.field(3)));
        return;
    }
    const QString command
        = (catalog ? QStringLiteral("CATALOG ") : QStringLiteral("BASIC ")) + *file + u' ' + *item;
    const CommandResult result = catalog ? catalogVerb(m_context, command) : basicVerb(m_context, command);
    call.params = result.output;
    // CATALOG succeeds with status 0 and BASIC with a positive status; an aborted run always
    // fails. On failure the error or the output, with field marks turned into line breaks, becomes
    // the failure text, while Params keeps the raw output.
    const bool ok = !result.aborted && (catalog ? result.status == 0 : result.status > 0);
    if (!ok) {
        QString listing = result.aborted ? result.error : result.output;
        listing.replace(kFieldMark, u'\n');
        call.fail(1, listing);
    }
}

// InData: answers F file F item F version.
void InterfaceOperations::getVersion(InterfaceCall& call)
{
    bool numeric = false;
    // A non-numeric or empty version is reported not found without looking in the store.
    const int number = call.field(5).trimmed().toInt(&numeric);
    const auto record = numeric
        ? VersionStore(*m_context.account).version(call.field(3), call.field(4), number)
        : std::nullopt;
    if (!record) {
        call.fail(3,
            QStringLiteral("Version %1 of %2 %3 not found").arg(call.field(5), call.field(3), call.field(4)));
        return;
    }
    // Only action 16 returns the version text; other actions only confirm that it exists.
    if (call.action == 16)
        call.outData = *record;
}

// History: field 1 version numbers, field 2 date and time, field 3 the
// description and who saved it; newest first.
void InterfaceOperations::history(InterfaceCall& call)
{
    if (call.action == 17)
        return;
    QStringList numbers, times, details;
    const QList<VersionInfo> versions
        = VersionStore(*m_context.account).history(call.field(3), call.field(4));
    // History is walked from its last entry, so that entry comes first. Position k in each of the
    // three value lists describes the same version.
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        numbers.append(QString::number(it->number));
        times.append(timestamp(it->when));
        details.append(
            it->user.isEmpty() ? it->description : it->description + QStringLiteral(" (") + it->user + u')');
    }
    // An empty history gives empty OutData instead of two bare field marks.
    call.outData = versions.isEmpty() ? QString()
                                      : numbers.join(kValueMark) + kFieldMark + times.join(kValueMark)
            + kFieldMark + details.join(kValueMark);
}

// Properties: one line per fact.
void InterfaceOperations::properties(InterfaceCall& call)
{
    if (call.action == 19)
        return;
    const QString fileName = call.field(3);
    const QString item = call.field(4);
    const auto file = openFile(call, fileName);
    if (!file)
        return;
    QString record;
    // An invalid name and an unreadable item give the same message.
    if (!DirectoryFile::isValidId(item) || file->read(item, record) != ItemStatus::Ok) {
        call.fail(1, QStringLiteral("%1 %2 does not exist").arg(fileName, item));
        return;
    }
    const QList<VersionInfo> versions = VersionStore(*m_context.account).history(fileName, item);
    // Size counts the characters of the record. Lines counts field marks plus one, so an empty
    // record counts as one line.
    QStringList lines = { QStringLiteral("File: ") + fileName, QStringLiteral("Item: ") + item,
        QStringLiteral("Size: %1 bytes").arg(record.size()),
        QStringLiteral("Lines: %1").arg(record.count(kFieldMark) + 1),
        QStringLiteral("Versions: %1").arg(versions.size()) };
    if (!versions.isEmpty()) {
        // The last entry of history() is shown as the latest change.
        const VersionInfo& last = versions.last();
        lines.append(QStringLiteral("Last change: %1 by %2").arg(timestamp(last.when), last.user));
    }
    int holder = 0;
    const int state = m_context.locks
        ? m_context.locks->lockState(LockTable::fileKey(*file), item, m_context.userNumber, &holder)
        : 0;
    // A negative state means another user holds the lock, and holder names them. A positive state
    // means this user holds it. Zero, or no lock table, shows Not locked.
    lines.append(state < 0 ? QStringLiteral("Locked by user %1").arg(holderName(holder))
            : state > 0    ? QStringLiteral("Locked by you")
                           : QStringLiteral("Not locked"));
    call.outData = lines.join(kFieldMark);
}

} // namespace devserver
