/*
 * Binds the QM client shared library at run time and wraps its C entry points. Load tries each
 * library name with dlopen and looks up every entry point under either the underscore-prefixed or
 * the plain export names, keeping the first form that has the connect entry. A second set of
 * length-aware entry points is used only when all of them exist. Each wrapper passes writable
 * copies of its text arguments, turns library-allocated results into QByteArray and frees them
 * with the library's own free entry. Subroutine calls pass their arguments in zero-filled buffers
 * that the library may write back into.
 */
#include "qmclientwrapper.h"

#include "componenterror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstring>
#include <dlfcn.h>
#include <vector>

namespace {

// Field names of the entry points, in TEntryPoint order.
const char* const kEntryNames[TQMClient::epCount] = {
    "_QMCall",
    "_QMCall1",
    "_QMCall2",
    "_QMCall3",
    "_QMCall4",
    "_QMCall5",
    "_QMCall6",
    "_QMCall7",
    "_QMCall8",
    "_QMCall9",
    "_QMCall10",
    "_QMChange",
    "_QMClearSelect",
    "_QMClose",
    "_QMConnect",
    "_QMConnected",
    "_QMConnectLocal",
    "_QMDcount",
    "_QMDel",
    "_QMDelete",
    "_QMDeleteu",
    "_QMDisconnect",
    "_QMDisconnectAll",
    "_QMEndCommand",
    "_QMError",
    "_QMExecute",
    "_QMExtract",
    "_QMField",
    "_QMFree",
    "_QMGetSession",
    "_QMIns",
    "_QMLocate",
    "_QMMarkMapping",
    "_QMMatch",
    "_QMMatchField",
    "_QMOpen",
    "_QMRead",
    "_QMReadL",
    "_QMReadList",
    "_QMReadNext",
    "_QMReadu",
    "_QMRelease",
    "_QMReplace",
    "_QMRespond",
    "_QMSelect",
    "_QMSelectIndex",
    "_QMSelectLeft",
    "_QMSelectRight",
    "_QMSetLeft",
    "_QMSetRight",
    "_QMSetSession",
    "_QMStatus",
    "_QMWrite",
    "_QMWriteu",
};

// These are looked up only under these plain names, never in a decorated form.
const char* const kLengthAwareNames[TQMClient::lnCount] = {
    "QMReadN",
    "QMReadlN",
    "QMReaduN",
    "QMWriteN",
    "QMWriteuN",
    "QMExecuteN",
    "QMRespondN",
};

using ConnectFn = int (*)(char*, int, char*, char*, char*);
using TextToIntFn = int (*)(char*);
using IntFn = int (*)();
using IntToIntFn = int (*)(int);
using VoidFn = void (*)();
using FileFn = void (*)(int);
using ReadFn = char* (*)(int, char*, int*);
using ReadWaitFn = char* (*)(int, char*, int, int*);
using WriteFn = void (*)(int, char*, char*);
using RecordFn = void (*)(int, char*);
using SelectFn = void (*)(int, int);
using ListFn = char* (*)(int);
using ReadNextFn = char* (*)(short);
using ClearSelectFn = void (*)(int);
using ExecuteFn = char* (*)(char*, int*);
using TextFn = char* (*)();
using ExtractFn = char* (*)(char*, int, int, int);
using CallFn = void (*)(char*, short, ...);
using FreeFn = void (*)(void*);
using ReadNFn = char* (*)(int, char*, int*, int*);
using ReadWaitNFn = char* (*)(int, char*, int, int*, int*);
using WriteNFn = void (*)(int, char*, char*, int);
using ExecuteNFn = char* (*)(char*, int*, int*);

// The name an entry point is exported under in a binding form.
QByteArray ExportName(TQMClient::TEntryPoint entry, TQMClient::TBindingForm form)
{
    // Every call entry up to epCall10 binds to the single variadic "_QMCall" export, whatever its
    // own table name. The decorated form keeps the underscore and the undecorated form drops it,
    // so epOpen is "_QMOpen" or "QMOpen".
    QByteArray name = entry <= TQMClient::epCall10 ? QByteArray("_QMCall") : QByteArray(kEntryNames[entry]);
    return form == TQMClient::TBindingForm::Decorated ? name : name.mid(1);
}

// A writable zero-terminated copy, as the library's char* parameters want.
class CText {
public:
    explicit CText(const QByteArray& text)
        : fText(text)
    {
        // The argument may share its data with the caller's QByteArray. Detaching gives the
        // library a buffer of its own to write into, and the temporary lives until the end of the
        // full call expression.
        fText.detach();
    }
    operator char*() { return fText.data(); }

private:
    QByteArray fText;
};

} // namespace

TQMClient::~TQMClient() = default; // the library stays loaded until the program ends

QStringList TQMClient::DefaultLibraryNames()
{
    // The conventional names are found through the dynamic loader's search path. The copy beside
    // the executable is tried only when a QCoreApplication exists, since applicationDirPath needs
    // one.
    QStringList names { QStringLiteral("qmclilib.so"), QStringLiteral("libqmclilib.so") };
    if (QCoreApplication::instance())
        names << QDir(QCoreApplication::applicationDirPath())
                     .filePath(QStringLiteral("libtorvane-qmclient.so"));
    names << QStringLiteral("libtorvane-qmclient.so");
    return names;
}

bool TQMClient::Load(const QStringList& LibraryNames)
{
    for (const QString& name : LibraryNames) {
        // RTLD_NOW resolves the library's symbols at once, so an incomplete library fails here and
        // not at a later call. RTLD_LOCAL keeps its symbols out of later lookups.
        void* library = dlopen(QFile::encodeName(name).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            continue;
        // The decorated form is tried first; a library that has neither form is closed, and the
        // next name is tried.
        if (BindForm(library, TBindingForm::Decorated) || BindForm(library, TBindingForm::Undecorated)) {
            hQM = library;
            fLibraryPath = name;
            BindLengthAware(library);
            return true;
        }
        dlclose(library);
    }
    fForm = TBindingForm::None;
    return false;
}

bool TQMClient::BindForm(void* Library, TBindingForm Form)
{
    for (int entry = 0; entry < epCount; ++entry)
        fEntry[size_t(entry)] = dlsym(Library, ExportName(TEntryPoint(entry), Form).constData());
    // The connect entry marks a usable library; other missing entries stay null and fail only when
    // called.
    if (!fEntry[epConnect]) {
        fEntry.fill(nullptr);
        return false;
    }
    fForm = Form;
    return true;
}

// Our own library adds variants that carry records with NUL bytes; they are
// used only when every one of them is there.
void TQMClient::BindLengthAware(void* Library)
{
    fLengthAware = true;
    for (int entry = 0; entry < lnCount; ++entry) {
        fLengthAwareEntry[size_t(entry)] = dlsym(Library, kLengthAwareNames[entry]);
        // The flag turns false at the first missing variant, though the later ones are still
        // looked up.
        fLengthAware = fLengthAware && fLengthAwareEntry[size_t(entry)];
    }
}

template <typename Fn> Fn TQMClient::EntryPoint(TEntryPoint Entry) const
{
    void* address = fEntry[size_t(Entry)];
    // A missing entry raises TComponentError naming its plain export name.
    if (!address)
        throw TComponentError(QStringLiteral("The QM client library has no entry point ")
            + QString::fromLatin1(ExportName(Entry, TBindingForm::Undecorated)));
    return reinterpret_cast<Fn>(address);
}

template <typename Fn> Fn TQMClient::LengthAwareEntryPoint(TLengthAwareEntryPoint Entry) const
{
    // Not checked here: callers use it only after fLengthAware is true, which means every variant
    // was found.
    return reinterpret_cast<Fn>(fLengthAwareEntry[size_t(Entry)]);
}

QByteArray TQMClient::TakeText(char* Buffer)
{
    if (!Buffer)
        return {};
    // Copies up to the first NUL; the buffer is freed only when the library has the free entry.
    QByteArray text(Buffer);
    if (fEntry[epFree])
        reinterpret_cast<FreeFn>(fEntry[epFree])(Buffer);
    return text;
}

QByteArray TQMClient::TakeBuffer(char* Buffer, int Length)
{
    if (!Buffer)
        return {};
    // A negative length gives an empty array rather than a wrong size, and the copy keeps any NUL
    // bytes inside the record.
    QByteArray text(Buffer, qMax(Length, 0));
    if (fEntry[epFree])
        reinterpret_cast<FreeFn>(fEntry[epFree])(Buffer);
    return text;
}

// Without the length-aware variants a NUL byte would cut the record short.
void TQMClient::RequireNoNulBytes(const QByteArray& Text) const
{
    if (Text.contains('\0'))
        throw TComponentError(
            QStringLiteral("The record holds a NUL character, which the QM client library cannot send"));
}

bool TQMClient::Connect(const QByteArray& Host, int PortNo, const QByteArray& UserName,
    const QByteArray& Password, const QByteArray& Account)
{
    // The library answers a positive number on success; zero or less is false.
    return EntryPoint<ConnectFn>(epConnect)(
               CText(Host), PortNo, CText(UserName), CText(Password), CText(Account))
        > 0;
}

bool TQMClient::ConnectLocal(const QByteArray& Account)
{
    return EntryPoint<TextToIntFn>(epConnectLocal)(CText(Account)) > 0;
}

bool TQMClient::Connected() { return EntryPoint<IntFn>(epConnected)() > 0; }
void TQMClient::Disconnect() { EntryPoint<VoidFn>(epDisconnect)(); }
void TQMClient::DisconnectAll() { EntryPoint<VoidFn>(epDisconnectAll)(); }
int TQMClient::Open(const QByteArray& FileName) { return EntryPoint<TextToIntFn>(epOpen)(CText(FileName)); }
void TQMClient::Close(int FileNo) { EntryPoint<FileFn>(epClose)(FileNo); }

// A library that fails inside a read without setting ErrNo must not look
// as if it had found an empty record: the answer starts as a failure.
const int kReadNotAnswered = 1;

QByteArray TQMClient::Read(int FileNo, const QByteArray& ItemID, int& ErrNo)
{
    ErrNo = kReadNotAnswered;
    if (fLengthAware) {
        int length = 0;
        // The length-aware read returns the exact byte count, so a record with NUL bytes arrives
        // intact.
        char* buffer = LengthAwareEntryPoint<ReadNFn>(lnRead)(FileNo, CText(ItemID), &length, &ErrNo);
        return TakeBuffer(buffer, length);
    }
    return TakeText(EntryPoint<ReadFn>(epRead)(FileNo, CText(ItemID), &ErrNo));
}

QByteArray TQMClient::ReadL(int FileNo, const QByteArray& ItemID, int Wait, int& ErrNo)
{
    ErrNo = kReadNotAnswered;
    if (fLengthAware) {
        int length = 0;
        char* buffer
            = LengthAwareEntryPoint<ReadWaitNFn>(lnReadl)(FileNo, CText(ItemID), Wait, &length, &ErrNo);
        return TakeBuffer(buffer, length);
    }
    return TakeText(EntryPoint<ReadWaitFn>(epReadL)(FileNo, CText(ItemID), Wait, &ErrNo));
}

QByteArray TQMClient::ReadU(int FileNo, const QByteArray& ItemID, int Wait, int& ErrNo)
{
    ErrNo = kReadNotAnswered;
    if (fLengthAware) {
        int length = 0;
        char* buffer
            = LengthAwareEntryPoint<ReadWaitNFn>(lnReadu)(FileNo, CText(ItemID), Wait, &length, &ErrNo);
        return TakeBuffer(buffer, length);
    }
    return TakeText(EntryPoint<ReadWaitFn>(epReadu)(FileNo, CText(ItemID), Wait, &ErrNo));
}

void TQMClient::Write(int FileNo, const QByteArray& ItemID, const QByteArray& Item)
{
    if (fLengthAware) {
        // The length is passed separately so NUL bytes in the record are sent. The plain entry
        // would stop at the first one, which is why the check below exists.
        LengthAwareEntryPoint<WriteNFn>(lnWrite)(FileNo, CText(ItemID), CText(Item), int(Item.size()));
        return;
    }
    RequireNoNulBytes(Item);
    EntryPoint<WriteFn>(epWrite)(FileNo, CText(ItemID), CText(Item));
}

void TQMClient::WriteU(int FileNo, const QByteArray& ItemID, const QByteArray& Item)
{
    if (fLengthAware) {
        LengthAwareEntryPoint<WriteNFn>(lnWriteu)(FileNo, CText(ItemID), CText(Item), int(Item.size()));
        return;
    }
    RequireNoNulBytes(Item);
    EntryPoint<WriteFn>(epWriteu)(FileNo, CText(ItemID), CText(Item));
}

void TQMClient::Delete(int FileNo, const QByteArray& ItemID)
{
    EntryPoint<RecordFn>(epDelete)(FileNo, CText(ItemID));
}
void TQMClient::DeleteU(int FileNo, const QByteArray& ItemID)
{
    EntryPoint<RecordFn>(epDeleteu)(FileNo, CText(ItemID));
}
void TQMClient::Release(int FileNo, const QByteArray& ItemID)
{
    EntryPoint<RecordFn>(epRelease)(FileNo, CText(ItemID));
}
void TQMClient::Select(int FileNo, int ListNo) { EntryPoint<SelectFn>(epSelect)(FileNo, ListNo); }
QByteArray TQMClient::ReadList(int ListNo) { return TakeText(EntryPoint<ListFn>(epReadList)(ListNo)); }
QByteArray TQMClient::ReadNext(int ListNo)
{
    // The library takes the list number as a short.
    return TakeText(EntryPoint<ReadNextFn>(epReadNext)(short(ListNo)));
}
void TQMClient::ClearSelect(int ListNo) { EntryPoint<ClearSelectFn>(epClearSelect)(ListNo); }

QByteArray TQMClient::Execute(const QByteArray& Command, int& ErrNo)
{
    // Unlike the reads, execute starts ErrNo at 0, so a library that does not set it reads as
    // success.
    ErrNo = 0;
    if (fLengthAware) {
        int length = 0;
        char* buffer = LengthAwareEntryPoint<ExecuteNFn>(lnExecute)(CText(Command), &length, &ErrNo);
        return TakeBuffer(buffer, length);
    }
    return TakeText(EntryPoint<ExecuteFn>(epExecute)(CText(Command), &ErrNo));
}

QByteArray TQMClient::Respond(const QByteArray& Response, int& ErrNo)
{
    ErrNo = 0;
    if (fLengthAware) {
        int length = 0;
        char* buffer = LengthAwareEntryPoint<ExecuteNFn>(lnRespond)(CText(Response), &length, &ErrNo);
        return TakeBuffer(buffer, length);
    }
    return TakeText(EntryPoint<ExecuteFn>(epRespond)(CText(Response), &ErrNo));
}

void TQMClient::EndCommand() { EntryPoint<VoidFn>(epEndCommand)(); }
// The error text is the library's own buffer (per session, valid until the
// next call): it is copied and never handed to the free function, which
// would abort the program.
QByteArray TQMClient::Error()
{
    const char* text = EntryPoint<TextFn>(epError)();
    return text ? QByteArray(text) : QByteArray();
}
int TQMClient::Status() { return EntryPoint<IntFn>(epStatus)(); }

QByteArray TQMClient::Extract(const QByteArray& SrcAnsiString, int FieldNo, int ValueNo, int SubValueNo)
{
    return TakeText(EntryPoint<ExtractFn>(epExtract)(CText(SrcAnsiString), FieldNo, ValueNo, SubValueNo));
}

int TQMClient::GetSession() { return EntryPoint<IntFn>(epGetSession)(); }
bool TQMClient::SetSession(int Session) { return EntryPoint<IntToIntFn>(epSetSession)(Session) > 0; }

bool TQMClient::Call(const QByteArray& Subr)
{
    try {
        // The zero-argument call passes a count of 0 and no buffers. A missing entry is reported
        // through FLastError instead of being thrown.
        EntryPoint<CallFn>(epCall)(CText(Subr), short(0));
    } catch (const TComponentError& e) {
        FLastError = e.message().toLatin1();
        return false;
    }
    return true;
}

namespace {

// One argument's buffer: at least kCallBufferSize bytes, zero-filled after
// the text, so the subroutine can hand back longer text than it was given.
QByteArray ArgumentBuffer(const QByteArray& text)
{
    // An empty text gets a buffer of kCallBufferSize zero bytes. A text at least that long gets
    // its length plus one, which leaves a terminating zero.
    QByteArray buffer(qMax(qsizetype(TQMClient::kCallBufferSize), text.size() + 1), '\0');
    std::memcpy(buffer.data(), text.constData(), size_t(text.size()));
    return buffer;
}

// The text of a buffer up to its first zero byte, never beyond its end.
QByteArray BufferText(const QByteArray& buffer)
{
    // qstrnlen stops at the buffer's end, so a subroutine that filled the whole buffer is not read
    // past it.
    return QByteArray(buffer.constData(), qsizetype(qstrnlen(buffer.constData(), size_t(buffer.size()))));
}

void CallWithBuffers(CallFn call, char* name, std::span<QByteArray> b)
{
    // C variadic arguments must be spelled out one by one, so each count from 1 to 10 has its own
    // call; any other count makes no call at all.
    const short n = short(b.size());
    switch (n) {
    case 1:
        call(name, n, b[0].data());
        break;
    case 2:
        call(name, n, b[0].data(), b[1].data());
        break;
    case 3:
        call(name, n, b[0].data(), b[1].data(), b[2].data());
        break;
    case 4:
        call(name, n, b[0].data(), b[1].data(), b[2].data(), b[3].data());
        break;
    case 5:
        call(name, n, b[0].data(), b[1].data(), b[2].data(), b[3].data(), b[4].data());
        break;
    case 6:
        call(name, n, b[0].data(), b[1].data(), b[2].data(), b[3].data(), b[4].data(), b[5].data());
        break;
    case 7:
        call(name, n, b[0].data(), b[1].data(), b[2].data(), b[3].data(), b[4].data(), b[5].data(),
            b[6].data());
        break;
    case 8:
        call(name, n, b[0].data(), b[1].data(), b[2].data(), b[3].data(), b[4].data(), b[5].data(),
            b[6].data(), b[7].data());
        break;
    case 9:
        call(name, n, b[0].data(), b[1].data(), b[2].data(), b[3].data(), b[4].data(), b[5].data(),
            b[6].data(), b[7].data(), b[8].data());
        break;
    case 10:
        call(name, n, b[0].data(), b[1].data(), b[2].data(), b[3].data(), b[4].data(), b[5].data(),
            b[6].data(), b[7].data(), b[8].data(), b[9].data());
        break;
    default:
        break;
    }
}

} // namespace

bool TQMClient::Call(const QByteArray& Subr, std::span<QByteArray> Args)
{
    if (Args.empty())
        return Call(Subr);
    if (Args.size() > size_t(kMaxCallArguments)) {
        FLastError = "A subroutine can be called with at most 10 arguments";
        return false;
    }
    std::vector<QByteArray> buffers;
    for (const QByteArray& arg : Args)
        buffers.push_back(ArgumentBuffer(arg));
    try {
        // The entry is chosen by count, epCall plus the argument count, though all of these
        // entries bind to the same export.
        CallFn call = EntryPoint<CallFn>(TEntryPoint(epCall + int(Args.size())));
        CallWithBuffers(call, CText(Subr), buffers);
    } catch (const TComponentError& e) {
        FLastError = e.message().toLatin1();
        return false;
    }
    // Values are copied back only after a successful call; each argument becomes its buffer's text
    // up to the first zero byte.
    for (size_t i = 0; i < Args.size(); ++i)
        Args[i] = BufferText(buffers[i]);
    return true;
}
