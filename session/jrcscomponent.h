#pragma once

#include <QString>
#include <QVariant>

#include <memory>

// The jBASE remote connection component, by the role of each operation the
// session calls (arguments in the order passed). Failures raise
// TComponentError; a read of a record (or field) that is not on the file
// raises TRecordNotFound. A bridge to the real component implements these
// interfaces; tests use scripted fakes.

class IjDynArray {
public:
    virtual ~IjDynArray() = default;
    virtual void SetText(const QString& Text) = 0;
    virtual QString GetText() = 0;
};

class IjSelectList {
public:
    virtual ~IjSelectList() = default;
    virtual bool AtEnd() = 0;
    virtual QString ReadNext() = 0;
};

class IjFile {
public:
    virtual ~IjFile() = default;
    virtual std::shared_ptr<IjDynArray> Read(const QString& Id, bool Lock, int Flags) = 0;
    virtual std::shared_ptr<IjDynArray> ReadField(const QString& Id, int FieldNo, bool Lock, int Flags) = 0;
    virtual void Write(const QString& Id, IjDynArray& Record, bool Release) = 0;
    virtual void WriteField(const QString& Id, IjDynArray& Record, int FieldNo, bool Release) = 0;
    virtual void Delete(const QString& Id) = 0;
    virtual void Close() = 0;
};

// What an executed command hands back.
struct TjExecuteResult {
    QString Output;
    QString Second; // a second text the session ignores
    std::shared_ptr<IjSelectList> List;
};

class IjConnection {
public:
    virtual ~IjConnection() = default;
    virtual void Connect(const QString& Host, int Port, const QString& User, const QString& Password,
        const QString& Account, int Flags)
        = 0;
    virtual void Disconnect() = 0;
    virtual TjExecuteResult Execute(const QString& Command, int Flags) = 0;
    virtual std::shared_ptr<IjFile> OpenFile(const QString& Name) = 0;
    virtual void Call(const QString& Subr, QVariantList& Args) = 0;
    virtual QString OutputConversion(const QString& Value, const QString& Code) = 0;
    virtual QString InputConversion(const QString& Value, const QString& Code) = 0;
};

// The component's creatable classes (jConnection, jDynArray).
class IjComponent {
public:
    virtual ~IjComponent() = default;
    // Null (or TComponentError) when the component is not available.
    virtual std::unique_ptr<IjConnection> CreateConnection() = 0;
    virtual std::shared_ptr<IjDynArray> CreateDynArray() = 0;
};

// The component of this platform. The jBASE component is a Windows
// component: on Linux nothing can be created.
std::shared_ptr<IjComponent> PlatformjComponent();
