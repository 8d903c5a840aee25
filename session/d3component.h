#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// The D3 class library, by the role of each operation the session calls
// (arguments in the order passed). Failures raise TComponentError; a read of
// a record (or field) that is not on the file raises TRecordNotFound. A
// bridge to the real library implements these interfaces; tests use scripted
// fakes.

class ID3DynamicArray {
public:
    virtual ~ID3DynamicArray() = default;
    virtual void SetText(const QString& Text) = 0;
    virtual QString GetText() = 0;
};

class ID3SelectList {
public:
    virtual ~ID3SelectList() = default;
    // The next id; false when no id was read.
    virtual bool ReadNext(QString& Id) = 0;
};

class ID3RuleModule {
public:
    virtual ~ID3RuleModule() = default;
    // Calls the subroutine with its arguments by position (in/out).
    virtual void Call(QVariantList& Args) = 0;
};

class ID3File {
public:
    virtual ~ID3File() = default;
    virtual std::shared_ptr<ID3DynamicArray> Read(
        const QString& Id, const QVariant& Lock, const QVariant& Flag)
        = 0;
    virtual std::shared_ptr<ID3DynamicArray> ReadLock(const QString& Id) = 0;
    virtual std::shared_ptr<ID3DynamicArray> ReadField(const QString& Id, const QVariant& FieldNo) = 0;
    virtual std::shared_ptr<ID3DynamicArray> ReadFieldLock(const QString& Id, const QVariant& FieldNo) = 0;
    virtual void Write(
        ID3DynamicArray& Record, const QString& Id, const QVariant& Optional, const QVariant& Flag)
        = 0;
    virtual void WriteKeepLock(ID3DynamicArray& Record, const QString& Id) = 0;
    virtual void WriteField(ID3DynamicArray& Record, const QString& Id, const QVariant& FieldNo) = 0;
    virtual void WriteFieldKeepLock(ID3DynamicArray& Record, const QString& Id, const QVariant& FieldNo) = 0;
    virtual void Delete(const QString& Id) = 0;
    virtual void Release(const QString& Id) = 0;
    virtual std::shared_ptr<ID3SelectList> Select() = 0;
};

class ID3Connection {
public:
    virtual ~ID3Connection() = default;
    virtual std::shared_ptr<ID3File> OpenFile(const QString& Name, const QVariant& Optional) = 0;
    virtual void CloseFile(ID3File& File) = 0;
    virtual void Execute(const QString& Command, const QVariant& Capture) = 0;
    virtual std::shared_ptr<ID3DynamicArray> CapturedOutput() = 0;
    virtual void SetStackedInput(const QString& Text) = 0;
    virtual std::shared_ptr<ID3SelectList> Select(const QString& Command) = 0;
    virtual std::shared_ptr<ID3RuleModule> LoadRuleModule(
        const QString& Name, const QVariant& RuleFile, const QVariant& RuleBase)
        = 0;
    virtual void ReleaseRuleModule(ID3RuleModule& Module) = 0;
    virtual QString OutputConversion(const QString& Value, const QString& Code) = 0;
    virtual QString InputConversion(const QString& Value, const QString& Code) = 0;
};

class ID3Environment {
public:
    virtual ~ID3Environment() = default;
    virtual std::shared_ptr<ID3Connection> OpenConnection(const QString& Kind, const QString& Target) = 0;
    virtual void CloseConnection(ID3Connection& Connection) = 0;
};

// The library's creatable classes, and the registry probe that tells whether
// the library is installed at all.
class ID3ClassLibrary {
public:
    virtual ~ID3ClassLibrary() = default;
    virtual std::unique_ptr<ID3Environment> CreateEnvironment() = 0;
    virtual std::shared_ptr<ID3DynamicArray> CreateDynamicArray() = 0;
    // True when an automation object of this class can be created.
    virtual bool CanCreateAutomationObject(const QString& ClassName) = 0;
};

// The class library of this platform. The D3 class library is a Windows
// component: on Linux nothing can be created.
std::shared_ptr<ID3ClassLibrary> PlatformD3ClassLibrary();
