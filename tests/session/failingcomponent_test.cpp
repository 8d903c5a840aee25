// Every family over a client component that fails: each write, delete,
// release, call, command and ping answers false and keeps the component's
// reason, and the families that can tell say that the connection is gone.
#include "d3session.h"
#include "dynarray.h"
#include "faked3component.h"
#include "fakejcomponent.h"
#include "fakeuocomponent.h"
#include "jrcssession.h"
#include "qmsession.h"
#include "uvsession.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>

namespace {

// One family's session, connected over its fake component, with BP open.
class Rig {
public:
    virtual ~Rig() = default;
    virtual TCustomSession& Session() = 0;
    // From now on every operation fails in the component.
    virtual void Break() = 0;
    // The reason the session keeps for a failed operation.
    virtual QString ExpectedError(const QString& operation) const = 0;
    // What session.ConnectionLost() must report after the failed operation: true for UniVerse,
    // false for D3 and jBASE, and for OpenQM only when the connection was dropped.
    virtual bool TellsLostConnection() const = 0;

    // ASSERT_TRUE returns only from this function, so a failed open leaves bp at -1 while the
    // rig's constructor carries on, with the session's error streamed into the failure.
    void OpenBP()
    {
        ASSERT_TRUE(Session().OpenFile(QStringLiteral("BP"), bp)) << Session().GetLastError().toStdString();
    }
    int bp = -1;
};

class UORig : public Rig {
public:
    UORig()
    {
        // The world is filled before CreateSession and OpenConnection, because both run in this
        // constructor against it; BP MAIN is the record the file operations target.
        world.classNames = { QStringLiteral("UniObjects.Session.1") };
        world.files[QStringLiteral("VOC")][QStringLiteral("DATE")] = QStringLiteral("V");
        world.files[QStringLiteral("BP")][QStringLiteral("MAIN")] = QStringLiteral("A");
        EXPECT_TRUE(session.CreateSession());
        EXPECT_TRUE(session.OpenConnection(QStringLiteral("h"), QStringLiteral("/u/demo"),
            QStringLiteral("u"), QStringLiteral("p"), QString()));
        OpenBP();
    }
    TCustomSession& Session() override { return session; }
    void Break() override { world.brokenError = 81002; }
    QString ExpectedError(const QString&) const override
    {
        return QStringLiteral("The connection is broken");
    }
    bool TellsLostConnection() const override { return true; }

    FakeUOWorld world;
    // Declared after world, so world is constructed first and the factory is handed a live
    // reference.
    TUVSession session { std::make_shared<FakeUOFactory>(world) };
};

class D3Rig : public Rig {
public:
    D3Rig()
    {
        world.files[QStringLiteral("BP")][QStringLiteral("MAIN")] = QStringLiteral("A");
        // SUB is the name both call operations use; once broken, the component raises while
        // logging, before it checks this list, so the expected error stays brokenMessage.
        world.loadableSubroutines = { QStringLiteral("SUB") };
        EXPECT_TRUE(session.CreateSession());
        EXPECT_TRUE(session.OpenConnection(
            QStringLiteral("d3host"), QString(), QStringLiteral("dm"), QStringLiteral("p"), QString()));
        OpenBP();
    }
    TCustomSession& Session() override { return session; }
    // A non-empty brokenMessage makes the D3 component's logging step throw TComponentError with
    // this text on every logged operation.
    void Break() override { world.brokenMessage = QStringLiteral("Connection to D3 failed"); }
    QString ExpectedError(const QString&) const override { return world.brokenMessage; }
    bool TellsLostConnection() const override { return false; }

    FakeD3World world;
    TD3Session session { std::make_shared<FakeD3Library>(world) };
};

class JRig : public Rig {
public:
    JRig()
    {
        world.files[QStringLiteral("BP")][QStringLiteral("MAIN")] = QStringLiteral("A");
        // A no-op subroutine, so a call would not fail as uncataloged; after Break the component
        // raises brokenMessage first.
        world.subroutine = [](const QString&, QVariantList&) {};
        EXPECT_TRUE(session.CreateSession());
        EXPECT_TRUE(session.OpenConnection(QStringLiteral("jhost"), QStringLiteral("/acct"),
            QStringLiteral("jb"), QStringLiteral("p"), QString()));
        OpenBP();
    }
    TCustomSession& Session() override { return session; }
    void Break() override { world.brokenMessage = QStringLiteral("jRCS connection closed"); }
    // jBASE has no release of its own: that answer is the same broken or not.
    QString ExpectedError(const QString& operation) const override
    {
        // Keyed by the operation name the test passes: "Release" gets this fixed message, while
        // "Write" gets brokenMessage.
        return operation == QStringLiteral("Release")
            ? QStringLiteral("jBASE releases a record lock only by writing the record or closing the file")
            : world.brokenMessage;
    }
    bool TellsLostConnection() const override { return false; }

    FakeJWorld world;
    TJRCSSession session { std::make_shared<FakeJComponent>(world) };
};

// The OpenQM stand-in library: `dropped` cuts the connection (every library
// tells), otherwise the server refuses requests (only our own library tells).
class QMRig : public Rig {
public:
    // RTLD_NOW resolves every symbol at load time and RTLD_LOCAL keeps this library's symbols from
    // resolving others; members initialise in declaration order, so fHandle exists before the
    // session is built from the same path.
    QMRig(const char* library, bool dropped)
        : fHandle(dlopen(library, RTLD_NOW | RTLD_LOCAL))
        , fDropped(dropped)
        , session(QStringList { QString::fromLatin1(library) })
    {
        // Called first on each new rig, before the session is created from the library.
        Hook<void (*)()>("FakeQMReset")();
        EXPECT_TRUE(session.CreateSession());
        EXPECT_TRUE(session.OpenConnection(QStringLiteral("h"), QStringLiteral("acct"), QStringLiteral("u"),
            QStringLiteral("p"), QString()));
        OpenBP();
    }
    ~QMRig() override { dlclose(fHandle); }
    TCustomSession& Session() override { return session; }
    void Break() override
    {
        if (fDropped)
            Hook<void (*)()>("FakeQMDropConnection")();
        else
            Hook<void (*)(const char*)>("FakeQMRefuse")("Permission denied");
    }
    QString ExpectedError(const QString&) const override
    {
        return fDropped ? QStringLiteral("Connection to server lost") : QStringLiteral("Permission denied");
    }
    bool TellsLostConnection() const override { return fDropped; }

    // Looks name up in this rig's handle with dlsym and casts the address to Fn; the caller must
    // give the signature the library exports.
    template <typename Fn> Fn Hook(const char* name) { return reinterpret_cast<Fn>(dlsym(fHandle, name)); }

    void* fHandle;
    bool fDropped;
    TQMSession session;
};

struct FamilyCase {
    const char* name;
    std::function<std::unique_ptr<Rig>()> make;
};

struct Operation {
    const char* name;
    std::function<bool(TCustomSession&, int bp)> run;
};

// Each entry runs one session operation and returns its answer; the ones that ignore bp work on
// the connection rather than an open file.
const Operation kOperations[] = {
    { "Write",
        [](TCustomSession& s, int bp) {
            return s.Write(bp, QStringLiteral("MAIN"), QStringLiteral("new"));
        } },
    { "WriteKeepingLock",
        [](TCustomSession& s, int bp) {
            // A lock asking to be kept, so the lock-keeping overload of Write is covered as well
            // as the plain one above.
            TSessionLock keep;
            keep.Lock = true;
            return s.Write(bp, QStringLiteral("MAIN"), QStringLiteral("new"), keep);
        } },
    { "Delete", [](TCustomSession& s, int bp) { return s.Delete(bp, QStringLiteral("MAIN")); } },
    { "Release", [](TCustomSession& s, int bp) { return s.Release(bp, QStringLiteral("MAIN")); } },
    { "Call",
        [](TCustomSession& s, int) {
            QStringList args = { QStringLiteral("a"), QStringLiteral("b") };
            const bool called = s.Call(QStringLiteral("SUB"), args);
            // A failed call must leave the arguments as passed, {a, b}, not partly updated.
            EXPECT_EQ(args, QStringList({ QStringLiteral("a"), QStringLiteral("b") })) << "arguments changed";
            return called;
        } },
    { "CallStdEx2",
        [](TCustomSession& s, int) {
            QString params, out, err;
            return s.CallStdEx2(QStringLiteral("SUB"), 7, QStringLiteral("in"), params, out, err);
        } },
    { "Execute",
        [](TCustomSession& s, int) {
            QString out;
            return s.Execute(QStringLiteral("LIST BP"), out);
        } },
    { "Ping", [](TCustomSession& s, int) { return s.Ping(); } },
};

class FailingComponent : public ::testing::TestWithParam<FamilyCase> { };

TEST_P(FailingComponent, EveryOperationAnswersFalseAndKeepsTheReason)
{
    for (const Operation& op : kOperations) {
        // A fresh rig per operation, so the previous round's Break does not carry over and each
        // round starts connected with BP open.
        std::unique_ptr<Rig> rig = GetParam().make();
        TCustomSession& session = rig->Session();
        // Checked before Break, so a true afterwards can only come from the failed operation.
        EXPECT_FALSE(session.ConnectionLost()) << op.name;
        rig->Break();
        EXPECT_FALSE(op.run(session, rig->bp)) << op.name;
        // ExpectedError gets the operation's name, so jBASE can answer differently for Release.
        EXPECT_EQ(session.GetLastError(), rig->ExpectedError(QString::fromLatin1(op.name))) << op.name;
        EXPECT_EQ(session.ConnectionLost(), rig->TellsLostConnection()) << op.name;
    }
}

// The three OpenQM library paths come from build-time macros; only the first also runs refusing
// rather than dropped.
const FamilyCase kFamilies[] = {
    { "UniVerse", [] { return std::make_unique<UORig>(); } },
    { "D3", [] { return std::make_unique<D3Rig>(); } },
    { "jBASE", [] { return std::make_unique<JRig>(); } },
    { "OpenQMOurLibraryRefusing", [] { return std::make_unique<QMRig>(FAKE_QM_LENGTHAWARE_PATH, false); } },
    { "OpenQMOurLibraryDropped", [] { return std::make_unique<QMRig>(FAKE_QM_LENGTHAWARE_PATH, true); } },
    { "OpenQMVendorDecoratedDropped", [] { return std::make_unique<QMRig>(FAKE_QM_DECORATED_PATH, true); } },
    { "OpenQMVendorUndecoratedDropped",
        [] { return std::make_unique<QMRig>(FAKE_QM_UNDECORATED_PATH, true); } },
};

INSTANTIATE_TEST_SUITE_P(Families, FailingComponent, ::testing::ValuesIn(kFamilies),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
