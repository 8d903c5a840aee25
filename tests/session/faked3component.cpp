/*
 * Serves the D3 class library interfaces from a FakeD3World held by reference: FakeD3Library makes
 * an environment, its OpenConnection makes a connection, and the connection opens files, runs and
 * selects commands, loads rule modules and converts values. All these objects share the one world,
 * so records written through a file land in w.files, and the world must outlive them. File,
 * connection, environment and module operations pass through Note, which logs a line and then may
 * throw TComponentError; reads of an unknown id throw TRecordNotFound.
 */
#include "faked3component.h"

#include "componenterror.h"

namespace {

// Logs one operation and raises when the test made it fail.
void Note(FakeD3World& w, const QString& line)
{
    // Logs before deciding to throw, so a failing call still appears in log; brokenMessage is
    // checked first and wins. The '(' keeps the match to whole names: failingOperation "Write"
    // raises on "Write(x,MAIN,...)" but not on "WriteKeepLock(...)".
    w.log << line;
    if (!w.brokenMessage.isEmpty())
        throw TComponentError(w.brokenMessage);
    if (!w.failingOperation.isEmpty() && line.startsWith(w.failingOperation + QLatin1Char('(')))
        throw TComponentError(QStringLiteral("D3 refused ") + w.failingOperation);
}

class FakeArray : public ID3DynamicArray {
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

class FakeList : public ID3SelectList {
public:
    explicit FakeList(QStringList Ids)
        : fIds(std::move(Ids))
    {
    }
    bool ReadNext(QString& Id) override
    {
        if (fIds.isEmpty())
            return false;
        Id = fIds.takeFirst();
        return true;
    }

private:
    QStringList fIds;
};

class FakeModule : public ID3RuleModule {
public:
    FakeModule(FakeD3World& World, QString Name)
        : w(World)
        , fName(std::move(Name))
    {
    }
    void Call(QVariantList& Args) override
    {
        QStringList texts;
        for (const QVariant& arg : Args)
            texts << arg.toString();
        // Logs the arguments joined by commas before running the subroutine; Args goes by
        // reference, so the subroutine can change them, and with no subroutine set the call does
        // nothing more.
        Note(w, QStringLiteral("Call(%1,%2)").arg(fName, texts.join(QLatin1Char(','))));
        if (w.subroutine)
            w.subroutine(fName, Args);
    }
    QString Name() const { return fName; }

private:
    FakeD3World& w;
    QString fName;
};

QString VariantText(const QVariant& v) { return v.isValid() ? v.toString() : QStringLiteral("<none>"); }

class FakeFile : public ID3File {
public:
    FakeFile(FakeD3World& World, QString Name)
        : w(World)
        , fName(std::move(Name))
    {
    }

    std::shared_ptr<ID3DynamicArray> Read(
        const QString& Id, const QVariant& Lock, const QVariant& Flag) override
    {
        // Lock and Flag only reach the log; no lock is tracked.
        Note(w, QStringLiteral("Read(%1,%2,%3)").arg(Id, VariantText(Lock), VariantText(Flag)));
        return Record(Id);
    }
    std::shared_ptr<ID3DynamicArray> ReadLock(const QString& Id) override
    {
        Note(w, QStringLiteral("ReadLock(%1)").arg(Id));
        return Record(Id);
    }
    std::shared_ptr<ID3DynamicArray> ReadField(const QString& Id, const QVariant& FieldNo) override
    {
        Note(w, QStringLiteral("ReadField(%1,%2)").arg(Id, VariantText(FieldNo)));
        return Field(Id, FieldNo);
    }
    std::shared_ptr<ID3DynamicArray> ReadFieldLock(const QString& Id, const QVariant& FieldNo) override
    {
        Note(w, QStringLiteral("ReadFieldLock(%1,%2)").arg(Id, VariantText(FieldNo)));
        return Field(Id, FieldNo);
    }
    void Write(
        ID3DynamicArray& Record, const QString& Id, const QVariant& Optional, const QVariant& Flag) override
    {
        Note(w,
            QStringLiteral("Write(%1,%2,%3,%4)")
                .arg(Record.GetText(), Id, VariantText(Optional), VariantText(Flag)));
        // Stored only after Note returns, so a write that raises leaves files unchanged.
        w.files[fName][Id] = Record.GetText();
    }
    void WriteKeepLock(ID3DynamicArray& Record, const QString& Id) override
    {
        Note(w, QStringLiteral("WriteKeepLock(%1,%2)").arg(Record.GetText(), Id));
        w.files[fName][Id] = Record.GetText();
    }
    void WriteField(ID3DynamicArray& Record, const QString& Id, const QVariant& FieldNo) override
    {
        // Logs only; the stored record is not changed.
        Note(w, QStringLiteral("WriteField(%1,%2,%3)").arg(Record.GetText(), Id, VariantText(FieldNo)));
    }
    void WriteFieldKeepLock(ID3DynamicArray& Record, const QString& Id, const QVariant& FieldNo) override
    {
        Note(w,
            QStringLiteral("WriteFieldKeepLock(%1,%2,%3)").arg(Record.GetText(), Id, VariantText(FieldNo)));
    }
    // Delete and Release log only; the record stays in files.
    void Delete(const QString& Id) override { Note(w, QStringLiteral("Delete(%1)").arg(Id)); }
    void Release(const QString& Id) override { Note(w, QStringLiteral("Release(%1)").arg(Id)); }
    std::shared_ptr<ID3SelectList> Select() override
    {
        Note(w, QStringLiteral("FileSelect(%1)").arg(fName));
        // The ids are the file's QMap keys, so they come back sorted.
        return std::make_shared<FakeList>(w.files[fName].keys());
    }
    QString Name() const { return fName; }

private:
    std::shared_ptr<ID3DynamicArray> Record(const QString& Id)
    {
        // w.files[fName] inserts an empty map for an unknown file name rather than failing.
        if (!w.files[fName].contains(Id))
            throw TRecordNotFound();
        // Returns a new array holding a copy of the text, so SetText on it changes nothing stored
        // until Write.
        return std::make_shared<FakeArray>(w.files[fName].value(Id));
    }
    std::shared_ptr<ID3DynamicArray> Field(const QString& Id, const QVariant& FieldNo)
    {
        // Field numbers are 1-based: FieldNo 2 gives n = 2 and the piece at index 1. A 0 or
        // non-numeric FieldNo gives n = 0 and index -1, which section counts from the end as the
        // last piece.
        const int n = FieldNo.toString().toInt();
        return std::make_shared<FakeArray>(Record(Id)->GetText().section(QChar(0xFE), n - 1, n - 1));
    }

    FakeD3World& w;
    QString fName;
};

class FakeConnection : public ID3Connection {
public:
    explicit FakeConnection(FakeD3World& World)
        : w(World)
    {
    }

    std::shared_ptr<ID3File> OpenFile(const QString& Name, const QVariant& Optional) override
    {
        Note(w, QStringLiteral("OpenFile(%1,%2)").arg(Name, VariantText(Optional)));
        // Checked after Note, so a broken world reports brokenMessage rather than the not-found
        // text.
        if (!w.files.contains(Name))
            throw TComponentError(QStringLiteral("File not found: ") + Name);
        return std::make_shared<FakeFile>(w, Name);
    }
    void CloseFile(ID3File& File) override
    {
        Note(w, QStringLiteral("CloseFile(%1)").arg(static_cast<FakeFile&>(File).Name()));
    }
    void Execute(const QString& Command, const QVariant& Capture) override
    {
        Note(w, QStringLiteral("Execute(%1,%2)").arg(Command, VariantText(Capture)));
        // An unknown command captures an empty string; if Note throws, the previous capture is
        // kept.
        fCaptured = w.outputs.value(Command);
    }
    // Not logged and never throws; returns the capture of the latest Execute or Select.
    std::shared_ptr<ID3DynamicArray> CapturedOutput() override
    {
        return std::make_shared<FakeArray>(fCaptured);
    }
    void SetStackedInput(const QString& Text) override
    {
        Note(w, QStringLiteral("SetStackedInput(%1)").arg(Text));
    }
    std::shared_ptr<ID3SelectList> Select(const QString& Command) override
    {
        Note(w, QStringLiteral("Select(%1)").arg(Command));
        fCaptured = w.outputs.value(Command);
        return std::make_shared<FakeList>(w.selects.value(Command));
    }
    std::shared_ptr<ID3RuleModule> LoadRuleModule(
        const QString& Name, const QVariant& RuleFile, const QVariant& RuleBase) override
    {
        Note(w,
            QStringLiteral("LoadRuleModule(%1,%2,%3)")
                .arg(Name, VariantText(RuleFile), VariantText(RuleBase)));
        // Unknown names raise only after the load attempt is logged.
        if (!w.loadableSubroutines.contains(Name))
            throw TComponentError(QStringLiteral("Rule module not found"));
        return std::make_shared<FakeModule>(w, Name);
    }
    void ReleaseRuleModule(ID3RuleModule& Module) override
    {
        Note(w, QStringLiteral("ReleaseRuleModule(%1)").arg(static_cast<FakeModule&>(Module).Name()));
    }
    QString OutputConversion(const QString& Value, const QString& Code) override
    {
        Note(w, QStringLiteral("OConv(%1,%2)").arg(Value, Code));
        // OConv("12", "D2") gives "12/D2" and IConv gives "D2/12", so a test can tell which
        // conversion ran and with what.
        return Value + QLatin1Char('/') + Code;
    }
    QString InputConversion(const QString& Value, const QString& Code) override
    {
        Note(w, QStringLiteral("IConv(%1,%2)").arg(Value, Code));
        return Code + QLatin1Char('/') + Value;
    }

private:
    FakeD3World& w;
    QString fCaptured;
};

class FakeEnvironment : public ID3Environment {
public:
    explicit FakeEnvironment(FakeD3World& World)
        : w(World)
    {
    }
    std::shared_ptr<ID3Connection> OpenConnection(const QString& Kind, const QString& Target) override
    {
        Note(w, QStringLiteral("OpenConnection(%1,%2)").arg(Kind, Target));
        return std::make_shared<FakeConnection>(w);
    }
    void CloseConnection(ID3Connection&) override { Note(w, QStringLiteral("CloseConnection()")); }

private:
    FakeD3World& w;
};

} // namespace

std::unique_ptr<ID3Environment> FakeD3Library::CreateEnvironment()
{
    // Raises without logging, unlike the other failures.
    if (!fWorld.environmentAvailable)
        throw TComponentError(QStringLiteral("Class not registered"));
    return std::make_unique<FakeEnvironment>(fWorld);
}

std::shared_ptr<ID3DynamicArray> FakeD3Library::CreateDynamicArray() { return std::make_shared<FakeArray>(); }

bool FakeD3Library::CanCreateAutomationObject(const QString& ClassName)
{
    // Logged directly, not through Note, so the probe never throws even when the world is broken;
    // it answers registered.
    fWorld.log << QStringLiteral("Probe(%1)").arg(ClassName);
    return fWorld.registered;
}
