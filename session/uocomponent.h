#pragma once

#include <QString>

#include <memory>

// The UniObjects object model, exactly as far as the sessions use it. Each
// member stands for the automation member of the same name; a member that
// fails raises TComponentError. A bridge to the real component implements
// these interfaces; tests implement them with scripted fakes.

class IUODynamicArray {
public:
    virtual ~IUODynamicArray() = default;
    virtual QString StringValue() = 0;
    virtual void SetStringValue(const QString& Value) = 0;
};

class IUOFile {
public:
    virtual ~IUOFile() = default;
    virtual void SetRecordId(const QString& Id) = 0;
    virtual void Read() = 0;
    virtual void Write() = 0;
    virtual void Delete() = 0;
    virtual void ReadField(int FieldNo) = 0;
    virtual void WriteField(int FieldNo, const QString& Value) = 0;
    virtual std::shared_ptr<IUODynamicArray> Record() = 0;
    virtual int Error() = 0;
    virtual int Status() = 0;
    virtual void SetBlockingStrategy(int Strategy) = 0;
    virtual void SetReleaseStrategy(int Strategy) = 0;
    virtual void LockRecord(int Mode) = 0;
    virtual void UnlockRecord() = 0;
    virtual void CloseFile() = 0;
};

class IUOCommand {
public:
    virtual ~IUOCommand() = default;
    virtual void SetText(const QString& Text) = 0;
    virtual void Exec() = 0;
    virtual QString Response() = 0;
    // 0 finished; 1 waiting for input; greater than 1 more output to read.
    virtual int CommandStatus() = 0;
    virtual void Reply(const QString& Text) = 0;
    virtual QString NextBlock() = 0;
};

class IUOSubroutine {
public:
    virtual ~IUOSubroutine() = default;
    virtual void SetArg(int Index, const QString& Value) = 0;
    virtual void Call() = 0;
    virtual QString GetArg(int Index) = 0;
};

class IUOSelectList {
public:
    virtual ~IUOSelectList() = default;
    virtual std::shared_ptr<IUODynamicArray> ReadList() = 0;
};

class IUOSession {
public:
    virtual ~IUOSession() = default;
    virtual void SetHostName(const QString& Value) = 0;
    virtual void SetAccountPath(const QString& Value) = 0;
    virtual void SetUserName(const QString& Value) = 0;
    virtual void SetPassword(const QString& Value) = 0;
    virtual void SetShowConnectDialog(bool Value) = 0;
    virtual void SetDatabaseType(int Value) = 0;
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    virtual int Error() = 0;
    virtual QString AccountPath() = 0;
    virtual std::shared_ptr<IUOFile> OpenFile(const QString& Name) = 0;
    virtual std::shared_ptr<IUOCommand> Command() = 0;
    virtual std::shared_ptr<IUOSubroutine> Subroutine(const QString& Name, int ArgCount) = 0;
    virtual std::shared_ptr<IUOSelectList> SelectList(int ListNo) = 0;
    virtual QString OConv(const QString& Value, const QString& Code) = 0;
    virtual QString IConv(const QString& Value, const QString& Code) = 0;
};

// Creates the component's session object by automation class name; raises
// TComponentError (or answers null) when the class is not available.
class IUOComponentFactory {
public:
    virtual ~IUOComponentFactory() = default;
    virtual std::unique_ptr<IUOSession> CreateObject(const QString& ClassName) = 0;
};

// The factory of this platform. UniObjects is a Windows automation component:
// on Linux no class is ever available.
std::shared_ptr<IUOComponentFactory> PlatformUOComponentFactory();
