/*
 * Serves the jBASE component interfaces from a FakeJWorld held by reference: FakeJComponent makes
 * a connection, which connects, runs commands, opens files and calls subroutines, and each file
 * reads and writes records in w.files. Only Write, Delete, Execute and Call go through Note and so
 * raise brokenMessage. Read raises readError or TRecordNotFound, Connect raises on refuseConnect
 * and OpenFile on an unknown file, while ReadField, WriteField, Close and Disconnect only log.
 */
#include "fakejcomponent.h"

#include "componenterror.h"

namespace {

// Booleans log as "-1" for true and "0" for false.
QString Flag(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }

// Logs one operation and raises when the test broke the component.
void Note(FakeJWorld& w, const QString& line)
{
    w.log << line;
    if (!w.brokenMessage.isEmpty())
        throw TComponentError(w.brokenMessage);
}

class FakeArray : public IjDynArray {
public:
    explicit FakeArray(QString Text = {})
        : fText(std::move(Text))
    {
    }
    void SetText(const QString& Text) override { fText = Text; }
    QString GetText() override { return fText; }

private:
    QString fText;
};

class FakeList : public IjSelectList {
public:
    explicit FakeList(QStringList Ids)
        : fIds(std::move(Ids))
    {
    }
    bool AtEnd() override { return fIds.isEmpty(); }
    // Callers must check AtEnd first, because takeFirst needs a non-empty list.
    QString ReadNext() override { return fIds.takeFirst(); }

private:
    QStringList fIds;
};

class FakeFile : public IjFile {
public:
    FakeFile(FakeJWorld& World, QString Name)
        : w(World)
        , fName(std::move(Name))
    {
    }

    std::shared_ptr<IjDynArray> Read(const QString& Id, bool Lock, int Flags) override
    {
        // readError is checked before the id, so it wins over a missing record; brokenMessage is
        // not consulted here.
        w.log << QStringLiteral("Read(%1,%2,%3)").arg(Id, Flag(Lock)).arg(Flags);
        if (!w.readError.isEmpty())
            throw TComponentError(w.readError);
        if (!w.files[fName].contains(Id))
            throw TRecordNotFound();
        return std::make_shared<FakeArray>(w.files[fName].value(Id));
    }
    std::shared_ptr<IjDynArray> ReadField(const QString& Id, int FieldNo, bool Lock, int Flags) override
    {
        w.log << QStringLiteral("ReadField(%1,%2,%3,%4)").arg(Id).arg(FieldNo).arg(Flag(Lock)).arg(Flags);
        // A missing id reads as empty text rather than raising; FieldNo 1 takes the piece at index
        // 0.
        return std::make_shared<FakeArray>(
            w.files[fName].value(Id).section(QChar(0xFE), FieldNo - 1, FieldNo - 1));
    }
    void Write(const QString& Id, IjDynArray& Record, bool Release) override
    {
        // Release only reaches the log; the record is stored after Note, so a write that raises
        // leaves files unchanged.
        Note(w, QStringLiteral("Write(%1,%2,%3)").arg(Id, Record.GetText(), Flag(Release)));
        w.files[fName][Id] = Record.GetText();
    }
    void WriteField(const QString& Id, IjDynArray& Record, int FieldNo, bool Release) override
    {
        w.log << QStringLiteral("WriteField(%1,%2,%3,%4)")
                     .arg(Id, Record.GetText())
                     .arg(FieldNo)
                     .arg(Flag(Release));
    }
    void Delete(const QString& Id) override { Note(w, QStringLiteral("Delete(%1)").arg(Id)); }
    void Close() override { w.log << QStringLiteral("Close(%1)").arg(fName); }

private:
    FakeJWorld& w;
    QString fName;
};

class FakeConnection : public IjConnection {
public:
    explicit FakeConnection(FakeJWorld& World)
        : w(World)
    {
    }

    void Connect(const QString& Host, int Port, const QString& User, const QString& Password,
        const QString& Account, int Flags) override
    {
        w.log << QStringLiteral("Connect(%1,%2,%3,%4,%5,%6)")
                     .arg(Host)
                     .arg(Port)
                     .arg(User, Password, Account)
                     .arg(Flags);
        // Logged before refusing, so a refused login still shows in log.
        if (w.refuseConnect)
            throw TComponentError(QStringLiteral("Login incorrect"));
    }
    void Disconnect() override { w.log << QStringLiteral("Disconnect()"); }
    TjExecuteResult Execute(const QString& Command, int Flags) override
    {
        Note(w, QStringLiteral("Execute(%1,%2)").arg(Command).arg(Flags));
        // Output and select ids come from the world by command, with missing ones giving empty
        // values, plus a fixed second element.
        return { w.outputs.value(Command), QStringLiteral("second"),
            std::make_shared<FakeList>(w.selects.value(Command)) };
    }
    std::shared_ptr<IjFile> OpenFile(const QString& Name) override
    {
        w.log << QStringLiteral("OpenFile(%1)").arg(Name);
        if (!w.files.contains(Name))
            throw TComponentError(QStringLiteral("Cannot open file ") + Name);
        return std::make_shared<FakeFile>(w, Name);
    }
    void Call(const QString& Subr, QVariantList& Args) override
    {
        QStringList texts;
        for (const QVariant& arg : Args)
            texts << arg.toString();
        Note(w, QStringLiteral("Call(%1,%2)").arg(Subr, texts.join(QLatin1Char(','))));
        // The missing-subroutine check comes after Note, so a broken world reports brokenMessage
        // first; a subroutine that is set may change Args in place.
        if (!w.subroutine)
            throw TComponentError(QStringLiteral("Subroutine not cataloged"));
        w.subroutine(Subr, Args);
    }
    QString OutputConversion(const QString& Value, const QString& Code) override
    {
        return Value + QLatin1Char('/') + Code;
    }
    QString InputConversion(const QString& Value, const QString& Code) override
    {
        return Code + QLatin1Char('/') + Value;
    }

private:
    FakeJWorld& w;
};

} // namespace

std::unique_ptr<IjConnection> FakeJComponent::CreateConnection()
{
    // When the world is unavailable, the caller gets a null connection rather than an exception.
    if (!fWorld.available)
        return nullptr;
    return std::make_unique<FakeConnection>(fWorld);
}

std::shared_ptr<IjDynArray> FakeJComponent::CreateDynArray() { return std::make_shared<FakeArray>(); }
