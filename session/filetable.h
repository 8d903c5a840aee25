#pragma once

#include <QString>

#include <vector>

// One entry of a session's file table: the name the file was opened by, the
// family's own file object (or file number) and whether it is open.
template <typename FileObject> struct TFileEntry {
    QString FileName;
    FileObject FL {};
    bool InUse = false;
};

// The file table of a session. A handle is the 0-based index of an entry;
// closed entries stay in the table and are reused by the next open.
template <typename FileObject> class TFileTable {
public:
    using Entry = TFileEntry<FileObject>;

    TFileTable() = default;
    TFileTable(const TFileTable&) = delete;
    TFileTable& operator=(const TFileTable&) = delete;

    // Entries go last first, so file objects are released in reverse order.
    ~TFileTable()
    {
        while (!fEntries.empty())
            fEntries.pop_back();
    }

    bool IsHandle(int FL) const { return FL >= 0 && FL < Count(); }
    int Count() const { return int(fEntries.size()); }
    Entry& operator[](int FL) { return fEntries[size_t(FL)]; }

    // Fills the first entry not in use, or appends one; answers its handle.
    int Add(const QString& FileName, FileObject file)
    {
        int handle = 0;
        while (handle < Count() && fEntries[size_t(handle)].InUse)
            ++handle;
        if (handle == Count())
            fEntries.emplace_back();
        Entry& entry = fEntries[size_t(handle)];
        entry.FileName = FileName;
        entry.FL = std::move(file);
        entry.InUse = true;
        return handle;
    }

private:
    std::vector<Entry> fEntries;
};
