#include "developerserver.h"

#include "conversions.h"
#include "customsession.h"
#include "dynarray.h"
#include "interaction.h"
#include "interfacepieces.h"
#include "promptdefinitions.h"

#include <QCryptographicHash>

#include <functional>

namespace {

const QString SubroutineName = QStringLiteral("larkspan_interface");

// Action codes of the first calls; each second call has its own code.
enum TAction {
    actInit = 1,
    actInitDo = 2,
    actRead = 5,
    actReadDo = 6,
    actSave = 7,
    actSaveDo = 9,
    actRelease = 21,
    actReleaseDo = 10,
    actBuild = 11,
    actBuildDo = 12,
    actCatalog = 13,
    actCatalogDo = 14,
    actVersionGet = 15,
    actVersionGetDo = 16,
    actVersionHist = 17,
    actVersionHistDo = 18,
    actProperties = 19,
    actPropertiesDo = 20,
};

// Reply codes the server leaves in Params after a first call.
enum TReplyCode { rcGoOn = 1, rcPrompts = 2, rcReadOnly = 3, rcRedirect = 4 };

QString flag(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }

// The request fields after the two answer fields, each preceded by a field mark.
QString fields(std::initializer_list<QString> values)
{
    QString text;
    for (const QString& value : values)
        text += FieldMark + value;
    return text;
}

// A server may ask for an operation again, typically after a prompt round
// whose answers it did not accept; the user can cancel those. Passes without
// a prompt round have no such way out, so only so many of them in a row are
// made before the operation fails.
constexpr int kMaxRepeatsWithoutPrompts = 10;

bool endsAtFirstCall(int status)
{
    return status == isAbandon || status == isRefused || status == isNoInterface || status == isChanged;
}

const QString SaveCheck = QStringLiteral("SAVECHECK");

} // namespace

// What each call of one operation sends in Params and OutData: the strings
// are carried from call to call, so "Left" sends what the previous call of
// the operation left there (empty before the first call). "Check" sends the
// hash of the record a checked save expects to find on the server.
enum class TCarry { Left, Empty, Record, PreviousSecond, Check };

struct TCustomDeveloperServer::TConversation {
    int firstAction = 0;
    int secondAction = 0;
    TCarry paramsFirst = TCarry::Left;
    TCarry outFirst = TCarry::Left;
    TCarry paramsSecond = TCarry::Empty;
    TCarry outSecond = TCarry::Empty;
    std::function<QString()> request; // file F item ..., built anew for each call
    QString firstCallOnly; // appended to the first request only
    const QString* record = nullptr; // the caller's record, for TCarry::Record
    QString check; // for TCarry::Check
    std::function<void(const QString& params, const QString& outData)> afterFirst;
    std::function<void(const QString& params, const QString& outData)> onSuccess;
    // Set for operations whose refusal is a listing for the output pane (a
    // failed build): the second call then shows no message and hands the
    // listing here instead.
    std::function<void(const QString& params, const QString& errText)> onListedFailure;
    // A checked save the server refused because the item changed: OutData
    // holds the item as stored.
    std::function<void(const QString& outData)> onChanged;
};

TCustomDeveloperServer::TCustomDeveloperServer() = default;

TCustomDeveloperServer::~TCustomDeveloperServer()
{
    try {
        FreeSession();
    } catch (...) {
        // a session that fails while closing must not take the program down
    }
}

TCustomSession* TCustomDeveloperServer::Session()
{
    if (!FSess)
        FSess = CreateDefaultSession();
    return FSess.get();
}

void TCustomDeveloperServer::setSession(std::unique_ptr<TCustomSession> session)
{
    FreeSession();
    FSess = std::move(session);
}

std::unique_ptr<TCustomSession> TCustomDeveloperServer::exchangeSession(
    std::unique_ptr<TCustomSession> session)
{
    std::swap(FSess, session);
    return session;
}

void TCustomDeveloperServer::FreeSession() { FSess.reset(); }

std::unique_ptr<TCustomSession> TCustomDeveloperServer::familySession(int dbType)
{
    std::unique_ptr<TCustomSession> session;
    if (!MakeSession(dbType, session))
        session.reset();
    return session;
}

bool TCustomDeveloperServer::hasModernDicts() const { return true; }

bool TCustomDeveloperServer::hasLegacyDicts() const { return true; }

bool TCustomDeveloperServer::hasPhrases() const { return true; }

QString TCustomDeveloperServer::Title()
{
    TCustomSession* session = Session();
    if (!session)
        return QString();
    return session->ConnectionDescription() + QStringLiteral(" on ") + session->Host();
}

bool TCustomDeveloperServer::doConnected() { return apiInit() != isAbandon; }

// One call of the subroutine. Texts too long for the family's call buffers
// travel in pieces around it; the arguments change only when all went well.
bool TCustomDeveloperServer::callSubroutine(TCustomSession& session, int action, const QString& InData,
    QString& Params, QString& OutData, QString& ErrText)
{
    if (!sendsLongTextsInPieces())
        return session.CallStdEx2(SubroutineName, action, InData, Params, OutData, ErrText);
    TInterfacePieces pieces(session, SubroutineName);
    QString inData = InData, params = Params, outData = OutData, errText = ErrText;
    if (!pieces.send(params, inData, outData)
        || !session.CallStdEx2(SubroutineName, action, inData, params, outData, errText)
        || !pieces.fetch(params, outData, errText)) {
        fLastFailure = pieces.Failure();
        return false;
    }
    Params = params;
    OutData = outData;
    ErrText = errText;
    return true;
}

int TCustomDeveloperServer::CallInterface(
    int action, const QString& InData, QString& Params, QString& OutData, QString& ErrText, bool showFailure)
{
    TCustomSession* session = Session();
    fLastFailure.clear();
    if (!session || !callSubroutine(*session, action, InData, Params, OutData, ErrText)) {
        if (fLastFailure.isEmpty())
            fLastFailure = session ? session->GetLastError() : QString();
        if (fLastFailure.isEmpty())
            fLastFailure = QStringLiteral("The development interface could not be called");
        return isNoInterface;
    }
    const int status = IntOf(ExtractDyn(ErrText, 2));
    ErrText = ExtractDyn(ErrText, 1);
    fLastFailure.clear();
    if (status == isChanged && ErrText.isEmpty())
        fLastFailure = QStringLiteral("The item was changed on the server");
    else if (status != isOk && status != 2)
        fLastFailure
            = ErrText.isEmpty() ? QStringLiteral("The server answered status %1").arg(status) : ErrText;
    // A changed item is not an error to show: the caller asks what to do.
    if (status != isOk && status != isChanged && showFailure && fMainForm)
        fMainForm->showError(ErrText);
    return status == 2 ? isOk : status;
}

bool TCustomDeveloperServer::showPrompts(const QString& definitions, QString& answers)
{
    QList<TPromptEntry> prompts = ParsePromptDefinitions(definitions);
    QStringList unasked;
    if (!fUnaskedDescription.isEmpty() && AnswerDescriptionOnly(prompts, fUnaskedDescription, unasked)) {
        answers = JoinPromptAnswers(prompts, unasked);
        return true;
    }
    if (!fMainForm)
        return false;
    QList<TPromptEntry*> entries;
    for (TPromptEntry& prompt : prompts)
        entries.append(&prompt);
    QStringList values;
    if (!fMainForm->showPrompts(entries, values))
        return false;
    answers = JoinPromptAnswers(prompts, values);
    return true;
}

int TCustomDeveloperServer::converse(TConversation& c)
{
    QString answers(FieldMark);
    QString params;
    QString outData;
    QString errText;
    QString previousSecondOut;
    const QString noAnswers(FieldMark);

    auto carry = [&](TCarry mode, QString& value) {
        switch (mode) {
        case TCarry::Left:
            break;
        case TCarry::Empty:
            value.clear();
            break;
        case TCarry::Record:
            value = c.record ? *c.record : QString();
            break;
        case TCarry::PreviousSecond:
            value = previousSecondOut;
            break;
        case TCarry::Check:
            value = c.check;
            break;
        }
    };

    int repeatsWithoutPrompts = 0;
    for (;;) {
        carry(c.paramsFirst, params);
        carry(c.outFirst, outData);
        int status = CallInterface(
            c.firstAction, noAnswers + c.request() + c.firstCallOnly, params, outData, errText);
        if (status == isChanged && c.onChanged)
            c.onChanged(outData);
        if (endsAtFirstCall(status))
            return status;
        const bool prompted = IntOf(params) == rcPrompts;
        if (prompted && !showPrompts(outData, answers)) {
            fLastFailure = QStringLiteral("Cancelled");
            return isCancelled;
        }
        if (c.afterFirst)
            c.afterFirst(params, outData);

        carry(c.paramsSecond, params);
        carry(c.outSecond, outData);
        const bool listsFailure = bool(c.onListedFailure);
        status
            = CallInterface(c.secondAction, answers + c.request(), params, outData, errText, !listsFailure);
        previousSecondOut = outData;
        if (status == isOk && c.onSuccess)
            c.onSuccess(params, outData);
        if (status == isChanged && c.onChanged)
            c.onChanged(outData);
        if (listsFailure && status == isRepeat && fMainForm)
            fMainForm->showMessage(errText); // a word about the repeat, not a listing
        else if (listsFailure && status != isOk && status != isNoInterface)
            c.onListedFailure(params, errText);
        if (status != isRepeat)
            return status;
        repeatsWithoutPrompts = prompted ? 0 : repeatsWithoutPrompts + 1;
        if (repeatsWithoutPrompts >= kMaxRepeatsWithoutPrompts) {
            fLastFailure = QStringLiteral("The server kept asking to repeat the operation; it was stopped");
            if (fMainForm)
                fMainForm->showError(fLastFailure);
            return status;
        }
    }
}

QString TCustomDeveloperServer::SavedItemHash(const QString& record)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(record.toLatin1(), QCryptographicHash::Sha256).toHex());
}

// The second call of the initialisation may name, in field 1 of OutData
// (values separated by value marks), the features the interface offers.
int TCustomDeveloperServer::apiInit()
{
    QString params;
    QString outData;
    QString errText;
    fChecksSaves = false;
    int status = CallInterface(actInit, QString(), params, outData, errText);
    FUsesInterface = status != isNoInterface;
    if (endsAtFirstCall(status))
        return status;

    QString answers(FieldMark);
    const int reply = IntOf(params);
    if (reply == rcPrompts) {
        if (!showPrompts(outData, answers))
            return isCancelled;
    } else if (reply != rcGoOn) {
        FUsesInterface = false;
        return isNoInterface;
    }
    const QString sent = outData;
    status = CallInterface(actInitDo, answers, params, outData, errText);
    // A server that leaves OutData as it was sent names no features.
    fChecksSaves
        = status == isOk && outData != sent && ExtractDyn(outData, 1).split(ValueMark).contains(SaveCheck);
    return status;
}

int TCustomDeveloperServer::apiRead(
    const QString& file, const QString& item, QString& record, bool& readOnly, bool& locked)
{
    return apiRead(file, item, record, false, false, readOnly, locked);
}

int TCustomDeveloperServer::apiRead(const QString& file, const QString& item, QString& record, bool preview,
    bool refresh, bool& readOnly, bool& locked)
{
    TConversation c;
    c.firstAction = actRead;
    c.secondAction = actReadDo;
    c.request = [&] { return fields({ file, item, flag(readOnly), flag(refresh), flag(preview) }); };
    c.afterFirst = [&](const QString& params, const QString&) {
        if (IntOf(params) == rcReadOnly)
            readOnly = true;
    };
    c.onSuccess = [&](const QString& params, const QString& outData) {
        if (IntOf(params) == rcReadOnly) {
            locked = false;
            readOnly = true;
        } else {
            locked = !readOnly;
        }
        record = outData;
    };
    return converse(c);
}

// The conversation of a save: request answers F file F item F read-only;
// Params "4" after the first call redirects it to the names in OutData.
void TCustomDeveloperServer::prepareSave(
    TConversation& c, QString& file, QString& item, QString& record, const bool& readOnly)
{
    c.firstAction = actSave;
    c.secondAction = actSaveDo;
    c.outSecond = TCarry::Record;
    c.record = &record;
    c.request = [&] { return fields({ file, item, flag(readOnly) }); };
    c.afterFirst = [&](const QString& params, const QString& outData) {
        // A redirect without both names would save under an empty name.
        const QString newFile = ExtractDyn(outData, 1);
        const QString newItem = ExtractDyn(outData, 2);
        if (IntOf(params) == rcRedirect && !newFile.isEmpty() && !newItem.isEmpty()) {
            file = newFile;
            item = newItem;
        }
    };
    c.onSuccess = [&](const QString&, const QString& outData) { record = outData; };
}

int TCustomDeveloperServer::apiSave(
    QString& file, QString& item, QString& record, bool& readOnly, bool& locked)
{
    Q_UNUSED(locked);
    TConversation c;
    prepareSave(c, file, item, record, readOnly);
    return converse(c);
}

// As apiSave, with the hash of the record the window saw in Params of both
// calls, so that the server can refuse the save at either of them.
int TCustomDeveloperServer::apiSaveChecked(
    QString& file, QString& item, QString& record, const QString& seen, QString& stored)
{
    const bool readOnly = false;
    TConversation c;
    prepareSave(c, file, item, record, readOnly);
    c.paramsFirst = TCarry::Check;
    c.paramsSecond = TCarry::Check;
    c.check = SavedItemHash(seen);
    c.onChanged = [&](const QString& outData) { stored = outData; };
    return converse(c);
}

int TCustomDeveloperServer::apiSaveAs(const QString& newFile, const QString& newItem, const QString& oldFile,
    const QString& oldItem, QString& record, bool& readOnly, bool& locked)
{
    Q_UNUSED(readOnly);
    Q_UNUSED(locked);
    TConversation c;
    c.firstAction = actSave;
    c.secondAction = actSaveDo;
    c.outSecond = TCarry::Record;
    c.record = &record;
    c.request = [&] { return fields({ newFile, newItem, oldFile, oldItem }); };
    c.onSuccess = [&](const QString&, const QString& outData) { record = outData; };
    return converse(c);
}

int TCustomDeveloperServer::apiRelease(const QString& file, const QString& item, bool clientClosing)
{
    TConversation c;
    c.firstAction = actRelease;
    c.secondAction = actReleaseDo;
    c.paramsSecond = TCarry::Left;
    c.outSecond = TCarry::PreviousSecond;
    c.request = [&] { return fields({ file, item }); };
    if (clientClosing)
        c.firstCallOnly = fields({ QStringLiteral("1") });
    return converse(c);
}

int TCustomDeveloperServer::buildOrCatalog(
    int firstAction, const QString& file, const QString& item, QString& record, QString& text)
{
    TConversation c;
    c.firstAction = firstAction;
    c.secondAction = firstAction + 1;
    c.outFirst = TCarry::Record;
    c.outSecond = TCarry::Record;
    c.record = &record;
    c.request = [&] { return fields({ file, item }); };
    c.onSuccess = [&](const QString& params, const QString& outData) {
        record = outData;
        text = params;
    };
    // The compiler's listing belongs in the output pane, errors and all.
    c.onListedFailure
        = [&](const QString& params, const QString& errText) { text = params.isEmpty() ? errText : params; };
    return converse(c);
}

int TCustomDeveloperServer::apiBuild(const QString& file, const QString& item, QString& record, QString& text)
{
    return buildOrCatalog(actBuild, file, item, record, text);
}

int TCustomDeveloperServer::apiCatalog(
    const QString& file, const QString& item, QString& record, QString& text)
{
    return buildOrCatalog(actCatalog, file, item, record, text);
}

int TCustomDeveloperServer::apiVersionGet(
    const QString& file, const QString& item, const QString& version, QString& record)
{
    TConversation c;
    c.firstAction = actVersionGet;
    c.secondAction = actVersionGetDo;
    c.paramsFirst = TCarry::Empty;
    c.outSecond = TCarry::Left;
    c.request = [&] { return fields({ file, item, version }); };
    c.onSuccess = [&](const QString&, const QString& outData) { record = outData; };
    return converse(c);
}

int TCustomDeveloperServer::apiVersionHist(const QString& file, const QString& item, QString& history)
{
    TConversation c;
    c.firstAction = actVersionHist;
    c.secondAction = actVersionHistDo;
    c.outSecond = TCarry::Left;
    c.request = [&] { return fields({ file, item }); };
    c.onSuccess = [&](const QString&, const QString& outData) { history = outData; };
    return converse(c);
}

int TCustomDeveloperServer::apiProperties(const QString& file, const QString& item, QString& properties)
{
    TConversation c;
    c.firstAction = actProperties;
    c.secondAction = actPropertiesDo;
    c.outFirst = TCarry::Empty;
    c.request = [&] { return fields({ file, item }); };
    c.onSuccess = [&](const QString&, const QString& outData) { properties = outData; };
    return converse(c);
}
