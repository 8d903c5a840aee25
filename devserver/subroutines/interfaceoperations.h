#pragma once

#include "directoryfile.h"

#include <QString>

#include <optional>

namespace devserver {

struct CommandContext;

// The strings of one interface call and what the operations answer in them.
struct InterfaceCall {
    int action = 0;
    QString params;
    QString inData;
    QString outData;
    QString message;
    int status = 0;

    // Field n (1-based) of InData; fields 1 and 2 hold the prompt answers.
    QString field(int n) const;
    // The answer given to the prompt `name`, or empty.
    QString answer(const QString& name) const;
    void fail(int code, const QString& text)
    {
        status = code;
        message = text;
    }
};

// The operations behind the action codes; each fills the call's strings.
class InterfaceOperations {
public:
    explicit InterfaceOperations(CommandContext& context)
        : m_context(context)
    {
    }

    void initialise(InterfaceCall& call);
    void read(InterfaceCall& call);
    void save(InterfaceCall& call);
    void release(InterfaceCall& call);
    void build(InterfaceCall& call, bool catalog);
    void getVersion(InterfaceCall& call);
    void history(InterfaceCall& call);
    void properties(InterfaceCall& call);

private:
    std::optional<DirectoryFile> openFile(InterfaceCall& call, const QString& file);
    // Also refuses an item name the file cannot hold.
    std::optional<DirectoryFile> openFileForItem(
        InterfaceCall& call, const QString& file, const QString& item);
    int lockHolder(const DirectoryFile& file, const QString& item) const;
    QString holderName(int holder) const;
    bool takeLock(const DirectoryFile& file, const QString& item, int* holder) const;
    bool changedSinceSeen(InterfaceCall& call, const DirectoryFile& file, const QString& item);
    void keepFirstVersion(const QString& file, const QString& item, const QString& oldRecord);

    CommandContext& m_context;
};

} // namespace devserver
