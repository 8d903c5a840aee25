/*
 * Implements the UniObjects fake that FakeUOFactory hands out: the session makes files, commands,
 * subroutines and select lists, and each holds a reference to one FakeUOWorld. Member calls append
 * to the world's log and answer from its scripted files, lock holders, read errors, command blocks
 * and select list. Many operations overwrite the world's sessionError, so the session's Error
 * shows the last value any of them stored. Setting brokenError makes file writes, deletes, loads,
 * commands and calls fail from then on.
 */
#include "fakeuocomponent.h"

#include "componenterror.h"

namespace {

// Holds a record or list as plain text; the default is empty, which failed and broken reads rely
// on.
class FakeDynArray : public IUODynamicArray {
public:
    explicit FakeDynArray(QString Text = {})
        : fText(std::move(Text))
    {
    }
    QString StringValue() override { return fText; }
    void SetStringValue(const QString& Value) override { fText = Value; }

private:
    QString fText;
};

// Error numbers the fake leaves: a missing record on read or delete, an unknown file on open, and
// a record another user holds on lock.
const int kRecordNotFound = 30001;
const int kNoSuchFile = 14002;
const int kLockedByOther = 30002;

class FakeFile : public IUOFile {
public:
    FakeFile(FakeUOWorld& World, QString Name)
        : w(World)
        , fName(std::move(Name))
    {
    }

    void SetRecordId(const QString& Id) override
    {
        w.log << QStringLiteral("SetRecordId(%1)").arg(Id);
        fId = Id;
    }
    void Read() override
    {
        w.log << QStringLiteral("Read");
        // contains() lets Load tell a missing record from a stored empty one.
        Load(w.files[fName].value(fId), w.files[fName].contains(fId));
    }
    void ReadField(int FieldNo) override
    {
        w.log << QStringLiteral("ReadField(%1)").arg(FieldNo);
        // Keeps only field FieldNo, split on the 0xFE mark: for "A" 0xFE "B" and FieldNo 2 the
        // section is "B"; found still refers to the whole record.
        Load(w.files[fName].value(fId).section(QChar(0xFE), FieldNo - 1, FieldNo - 1),
            w.files[fName].contains(fId));
    }
    void Write() override
    {
        w.log << QStringLiteral("Write");
        if (Broken())
            return;
        // Stores the current text of Record(), so edits made through that shared object are what
        // gets written.
        w.files[fName][fId] = fRecord->StringValue();
        fError = 0;
    }
    void WriteField(int FieldNo, const QString& Value) override
    {
        w.log << QStringLiteral("WriteField(%1,%2)").arg(FieldNo).arg(Value);
        if (!Broken())
            fError = 0;
    }
    void Delete() override
    {
        w.log << QStringLiteral("Delete");
        // remove() returns the count removed, so deleting an absent id leaves kRecordNotFound.
        if (!Broken())
            fError = w.files[fName].remove(fId) ? 0 : kRecordNotFound;
    }
    std::shared_ptr<IUODynamicArray> Record() override { return fRecord; }
    int Error() override { return fError; }
    int Status() override { return fStatus; }
    void SetBlockingStrategy(int Strategy) override
    {
        w.log << QStringLiteral("BlockingStrategy(%1)").arg(Strategy);
    }
    void SetReleaseStrategy(int Strategy) override
    {
        w.log << QStringLiteral("ReleaseStrategy(%1)").arg(Strategy);
    }
    void LockRecord(int Mode) override
    {
        w.log << QStringLiteral("LockRecord(%1)").arg(Mode);
        // The holder's user number, or 0 when nobody holds "FILE|id"; a held lock shows only in
        // Status and the session error, and the file's own Error is left as it was.
        fStatus = w.lockHolders.value(fName + QLatin1Char('|') + fId);
        w.sessionError = fStatus != 0 ? kLockedByOther : 0;
    }
    void UnlockRecord() override
    {
        w.log << QStringLiteral("UnlockRecord");
        if (!Broken())
            fError = 0;
    }
    void CloseFile() override { w.log << QStringLiteral("CloseFile(%1)").arg(fName); }

private:
    // A broken component fails the operation on the file and the session.
    bool Broken()
    {
        if (w.brokenError == 0)
            return false;
        fError = w.brokenError;
        w.sessionError = w.brokenError;
        return true;
    }

    void Load(const QString& text, bool found)
    {
        // A broken load still swaps in an empty record, so Record() gives no text left from an
        // earlier read.
        if (Broken()) {
            fRecord = std::make_shared<FakeDynArray>();
            return;
        }
        // A scripted read error wins even over a record that exists; otherwise 0 when found and
        // kRecordNotFound when not. Any nonzero error leaves the record empty and is copied to the
        // session too.
        fError = w.readErrors.value(fName + QLatin1Char('|') + fId, found ? 0 : kRecordNotFound);
        w.sessionError = fError;
        fRecord = std::make_shared<FakeDynArray>(fError == 0 ? text : QString());
    }

    FakeUOWorld& w;
    QString fName;
    QString fId;
    int fError = 0;
    int fStatus = 0;
    std::shared_ptr<IUODynamicArray> fRecord = std::make_shared<FakeDynArray>();
};

// Walks the scripted blocks of a command: Reply moves on from a question
// (status 1), NextBlock from a block with more to come (status above 1).
class FakeCommand : public IUOCommand {
public:
    explicit FakeCommand(FakeUOWorld& World)
        : w(World)
    {
    }

    void SetText(const QString& Text) override { fText = Text; }
    void Exec() override
    {
        w.log << QStringLiteral("Exec(%1)").arg(fText);
        // A command the world does not know runs as one empty block with status 0, so it is
        // finished at once.
        fBlocks = w.commands.value(fText, { { QString(), 0 } });
        fAt = 0;
        // Clears the session error unless the world is broken.
        w.sessionError = w.brokenError;
    }
    // value() answers a default Block past the end, so Response is empty and CommandStatus 0 once
    // the blocks run out.
    QString Response() override { return fBlocks.value(fAt).Response; }
    int CommandStatus() override { return fBlocks.value(fAt).Status; }
    void Reply(const QString& Text) override
    {
        w.log << QStringLiteral("Reply(%1)").arg(Text);
        // Example: blocks {"Name?",1},{"done",0}: after Exec the status is 1, Reply moves to
        // "done" with status 0, and a second Reply throws.
        if (CommandStatus() != 1)
            throw TComponentError(QStringLiteral("not waiting for input"));
        ++fAt;
    }
    QString NextBlock() override
    {
        w.log << QStringLiteral("NextBlock");
        // Status 0 or 1 has no further block, so the position stays and the answer is empty.
        if (CommandStatus() <= 1)
            return {};
        ++fAt;
        return Response();
    }

private:
    FakeUOWorld& w;
    QString fText;
    QList<FakeUOWorld::Block> fBlocks;
    int fAt = 0;
};

class FakeSubroutine : public IUOSubroutine {
public:
    FakeSubroutine(FakeUOWorld& World, QString Name, int Count)
        : w(World)
        , fName(std::move(Name))
        , fArgs(Count)
    {
    }

    void SetArg(int Index, const QString& Value) override
    {
        w.log << QStringLiteral("SetArg(%1,%2)").arg(Index).arg(Value);
        fArgs[Index] = Value;
    }
    void Call() override
    {
        w.log << QStringLiteral("Call");
        w.sessionError = w.brokenError;
        // The hook may rewrite fArgs in place, and GetArg then reads the changed values; a broken
        // world skips the hook but still sets the session error.
        if (w.subroutine && w.brokenError == 0)
            w.subroutine(fName, fArgs);
    }
    QString GetArg(int Index) override
    {
        w.log << QStringLiteral("GetArg(%1)").arg(Index);
        return fArgs.value(Index);
    }

private:
    FakeUOWorld& w;
    QString fName;
    QStringList fArgs;
};

class FakeSelectList : public IUOSelectList {
public:
    explicit FakeSelectList(QString Ids)
        : fIds(std::move(Ids))
    {
    }
    // Each call wraps the same ids in a fresh array; SelectList copied selectList at creation, so
    // later world changes don't reach this list.
    std::shared_ptr<IUODynamicArray> ReadList() override { return std::make_shared<FakeDynArray>(fIds); }

private:
    QString fIds;
};

class FakeSession : public IUOSession {
public:
    explicit FakeSession(FakeUOWorld& World)
        : w(World)
    {
    }

    void SetHostName(const QString& Value) override { w.log << QStringLiteral("HostName=%1").arg(Value); }
    void SetAccountPath(const QString& Value) override
    {
        w.log << QStringLiteral("AccountPath=%1").arg(Value);
    }
    void SetUserName(const QString& Value) override { w.log << QStringLiteral("UserName=%1").arg(Value); }
    void SetPassword(const QString& Value) override { w.log << QStringLiteral("Password=%1").arg(Value); }
    void SetShowConnectDialog(bool Value) override
    {
        w.log << QStringLiteral("ShowConnectDialog=%1").arg(Value);
    }
    void SetDatabaseType(int Value) override
    {
        // Throws before logging, so a refused put leaves no DatabaseType line.
        if (w.refuseDatabaseType)
            throw TComponentError(QStringLiteral("Unknown name"));
        w.log << QStringLiteral("DatabaseType=%1").arg(Value);
    }
    void Connect() override
    {
        w.log << QStringLiteral("Connect");
        // Connect fails only through the scripted connectError, which the caller reads back
        // through Error.
        w.sessionError = w.connectError;
    }
    void Disconnect() override { w.log << QStringLiteral("Disconnect"); }
    int Error() override { return w.sessionError; }
    QString AccountPath() override { return w.serverAccountPath; }
    std::shared_ptr<IUOFile> OpenFile(const QString& Name) override
    {
        w.log << QStringLiteral("OpenFile(%1)").arg(Name);
        const bool exists = w.files.contains(Name);
        w.sessionError = exists ? 0 : kNoSuchFile;
        // An unknown name gives nullptr with kNoSuchFile; a known one gives a new FakeFile on each
        // open.
        return exists ? std::make_shared<FakeFile>(w, Name) : nullptr;
    }
    std::shared_ptr<IUOCommand> Command() override { return std::make_shared<FakeCommand>(w); }
    std::shared_ptr<IUOSubroutine> Subroutine(const QString& Name, int ArgCount) override
    {
        w.log << QStringLiteral("Subroutine(%1,%2)").arg(Name).arg(ArgCount);
        return std::make_shared<FakeSubroutine>(w, Name, ArgCount);
    }
    std::shared_ptr<IUOSelectList> SelectList(int ListNo) override
    {
        w.log << QStringLiteral("SelectList(%1)").arg(ListNo);
        return std::make_shared<FakeSelectList>(w.selectList);
    }
    QString OConv(const QString& Value, const QString& Code) override
    {
        // Marks the conversion so a test sees what was passed: OConv("1","D2") gives "1/D2", while
        // IConv puts the code first, "D2/1".
        return Value + QLatin1Char('/') + Code;
    }
    QString IConv(const QString& Value, const QString& Code) override
    {
        return Code + QLatin1Char('/') + Value;
    }

private:
    FakeUOWorld& w;
};

} // namespace

std::unique_ptr<IUOSession> FakeUOFactory::CreateObject(const QString& ClassName)
{
    fWorld.log << QStringLiteral("CreateObject(%1)").arg(ClassName);
    // Logged before the check, so a refused class name still leaves a CreateObject line.
    if (!fWorld.classNames.contains(ClassName))
        throw TComponentError(QStringLiteral("Invalid class string"));
    return std::make_unique<FakeSession>(fWorld);
}
