/*
 * Implements a scripted session for tests: every override appends one line to log, then answers
 * from the maps, queues and flags a test fills in beforehand, so a test can check both the result
 * and the exact order of calls. A file handle is the position of a name in fOpened, and records
 * are keyed "FILE/ID" by that name, so OpenFile must come before Read, Write or SelectFile on a
 * handle. Stepwise commands copy their script into fSteps, and later answers consume it.
 * CallStdEx2 and Call take their replies from queues, first in, first out.
 */
#include "scriptedsession.h"

#include "dynarray.h"

// Turns each "^" into FieldMark and each "]" into ValueMark in a copy, so "A^B]C" becomes A, field
// mark, B, value mark, C.
QString marks(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char('^'), FieldMark);
    result.replace(QLatin1Char(']'), ValueMark);
    return result;
}

// The user starts as "ann" and the description is the account; OpenConnection later replaces host,
// account and user but never the description.
ScriptedSession::ScriptedSession(int dbType, const QString& host, const QString& account)
    : dbType(dbType)
{
    fHost = host;
    fAccount = account;
    fUser = QStringLiteral("ann");
    FConnectionDescription = account;
}

bool ScriptedSession::CreateSession()
{
    log.append(QStringLiteral("CreateSession"));
    return true;
}

bool ScriptedSession::OpenConnection(const QString& HostName, const QString& Path, const QString& User,
    const QString& Pass, const QString& Params)
{
    // The call is logged before connectAnswer is checked, so a refused connection still shows in
    // log.
    log.append(QStringLiteral("OpenConnection %1 %2 %3 %4 [%5]").arg(HostName, Path, User, Pass, Params));
    // On refusal host, account and user keep their earlier values.
    if (!connectAnswer)
        return false;
    fHost = HostName;
    fAccount = Path;
    fUser = User;
    return true;
}

bool ScriptedSession::CloseConnection()
{
    log.append(QStringLiteral("CloseConnection"));
    // closedLog is not owned here; with the default host the note reads "closed srv1".
    if (closedLog)
        closedLog->append(QStringLiteral("closed ") + fHost);
    return true;
}

QString ScriptedSession::GetSampleKeyword() const
{
    // D3 gets SAMPLING; every other dbType gets SAMPLE.
    return dbType == dbD3 ? QStringLiteral("SAMPLING") : QStringLiteral("SAMPLE");
}

bool ScriptedSession::OpenFile(const QString& FileName, int& FL)
{
    log.append(QStringLiteral("OpenFile ") + FileName);
    // A name not in openableFiles fails, FL is left unchanged and nothing is added to fOpened.
    if (!openableFiles.contains(FileName))
        return false;
    fOpened.append(FileName);
    // Opening the same name twice gives two handles, e.g. BP then BP gives 0 and 1, both reading
    // "BP/..." records.
    FL = int(fOpened.size()) - 1;
    return true;
}

bool ScriptedSession::Read(int FL, const QString& RecId, QString& Rec, TSessionLock& Lock)
{
    log.append(QStringLiteral("Read %1 %2%3").arg(fileOf(FL), RecId, Lock.Lock ? " lock" : ""));
    const QString k = key(FL, RecId);
    // readErrors wins over records: a non-empty entry fails the read even when the record exists,
    // and a missing entry resets lastError to empty.
    lastError = readErrors.value(k);
    if (!lastError.isEmpty()) {
        Rec.clear();
        return false;
    }
    // Lock fields are only ever set, never reset, and only when a lock was asked for and lockedBy
    // names the key.
    if (Lock.Lock && lockedBy.contains(k)) {
        Lock.Locked = true;
        Lock.LockedBy = lockedBy.value(k);
    }
    Rec = records.value(k);
    // A missing record gives an empty Rec and false; a stored empty record gives true.
    return records.contains(k);
}

bool ScriptedSession::Read(int FL, const QString& RecId, QString& Rec)
{
    log.append(QStringLiteral("Read %1 %2").arg(fileOf(FL), RecId));
    // This overload ignores readErrors and lockedBy and leaves lastError as it was.
    Rec = records.value(key(FL, RecId));
    return records.contains(key(FL, RecId));
}

bool ScriptedSession::Write(int FL, const QString& RecId, const QString& Rec, TSessionLock& Lock)
{
    log.append(QStringLiteral("Write %1 %2%3").arg(fileOf(FL), RecId, Lock.Lock ? " keep" : ""));
    // With writeAnswer false nothing is stored, so a later Read still sees the old record.
    if (writeAnswer)
        records.insert(key(FL, RecId), Rec);
    return writeAnswer;
}

bool ScriptedSession::Release(int FL, const QString& RecId)
{
    log.append(QStringLiteral("Release %1 %2").arg(fileOf(FL), RecId));
    // lockedBy is not changed by a release.
    return releaseAnswer;
}

bool ScriptedSession::Execute(const QString& Cmd, QString& OutData)
{
    log.append(QStringLiteral("Execute ") + Cmd);
    OutData = executeResults.value(Cmd);
    // Output and success are independent: a failing command can still hand back scripted output.
    return !failingCommands.contains(Cmd);
}

bool ScriptedSession::Execute(const QString& Cmd, const QString& data, QString& outData)
{
    log.append(QStringLiteral("Execute ") + Cmd + QStringLiteral(" <") + data);
    outData = executeResults.value(Cmd);
    return !failingCommands.contains(Cmd);
}

bool ScriptedSession::CanAnswerPrompts(QString& Reason)
{
    // Reason is only written when prompts cannot be answered.
    if (!answersPrompts)
        Reason = QStringLiteral("one command at a time");
    return answersPrompts;
}

// A command without a script finishes at once with no output.
bool ScriptedSession::BeginCommand(const QString& Cmd, TCommandStep& Step)
{
    log.append(QStringLiteral("Begin ") + Cmd);
    if (failingCommands.contains(Cmd))
        return false;
    // The script is copied, so running the same command again replays it from the start.
    fSteps = conversations.value(Cmd);
    return NextStep(Step);
}

bool ScriptedSession::RespondToCommand(const QString& Answer, TCommandStep& Step)
{
    log.append(QStringLiteral("Respond ") + Answer);
    // With no step waiting the answer fails and Step is left untouched.
    return !fSteps.isEmpty() && NextStep(Step);
}

bool ScriptedSession::EndCommand(TCommandStep& Step)
{
    log.append(QStringLiteral("End"));
    // Clearing fSteps makes CommandWaiting false until the next BeginCommand.
    Step = TCommandStep();
    fSteps.clear();
    return true;
}

bool ScriptedSession::NextStep(TCommandStep& Step)
{
    Step = fSteps.isEmpty() ? TCommandStep() : fSteps.takeFirst();
    // A step not waiting for input ends the conversation: for a script of prompt, done, extra,
    // BeginCommand gives prompt, the answer gives done, and extra is never reached.
    if (!Step.WaitingForInput)
        fSteps.clear();
    return true;
}

bool ScriptedSession::UseWideTerminal()
{
    log.append(QStringLiteral("UseWideTerminal"));
    return true;
}

bool ScriptedSession::ExecuteSelect(const QString& Cmd, QString& List)
{
    log.append(QStringLiteral("ExecuteSelect ") + Cmd);
    List = selectResults.value(Cmd);
    return true;
}

bool ScriptedSession::SelectFile(int FL, QString& List)
{
    log.append(QStringLiteral("SelectFile ") + fileOf(FL));
    QStringList ids;
    // The slash keeps file "BP" from matching keys of "BPX".
    const QString prefix = fileOf(FL) + QLatin1Char('/');
    // QMap walks keys in order, so ids come sorted, e.g. "BP/B" and "BP/A" give A, field mark, B.
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        if (it.key().startsWith(prefix))
            ids.append(it.key().mid(prefix.size()));
    }
    List = ids.join(FieldMark);
    return true;
}

bool ScriptedSession::Call(const QString& Subr, QStringList& Args)
{
    log.append(QStringLiteral("Call ") + Subr);
    // Arguments are recorded as they were sent, before any reply is written into them.
    handlerArgs.append(Args);
    // An empty queue answers with a default reply, which succeeds with empty strings.
    const HandlerReply reply = handlerReplies.isEmpty() ? HandlerReply() : handlerReplies.takeFirst();
    if (!reply.ok)
        return false;
    // Indexes 2 to 5 are overwritten, so Args must hold at least six entries; a failing reply
    // leaves them as sent.
    Args[2] = reply.record;
    Args[3] = reply.flag;
    Args[4] = reply.spare;
    Args[5] = reply.errorText;
    return true;
}

bool ScriptedSession::CallStdEx(
    const QString& Subr, int Action, const QString& InData, QString& OutData, QString& ErrText)
{
    log.append(QStringLiteral("CallStdEx %1 %2").arg(Subr).arg(Action));
    Q_UNUSED(InData);
    Q_UNUSED(ErrText);
    // Output comes from executeResults keyed by the subroutine name, the same map Execute uses.
    OutData = executeResults.value(Subr);
    return true;
}

bool ScriptedSession::CallStdEx2(const QString& Subr, int Action, const QString& InData, QString& Params,
    QString& OutData, QString& ErrText)
{
    // Params, OutData and ErrText are recorded as they came in, before the reply replaces them.
    interfaceCalls.append({ Subr, Action, InData, Params, OutData, ErrText });
    log.append(QStringLiteral("CallStdEx2 %1").arg(Action));
    const Reply reply = replies.isEmpty() ? Reply() : replies.takeFirst();
    // A failing reply leaves all output arguments as they came in.
    if (reply.callFails)
        return false;
    Params = reply.params;
    OutData = reply.outData;
    // Message, field mark, status: message "ok" with status 2 gives "ok", field mark, "2"; an
    // empty queue gives field mark, "0".
    ErrText = reply.message + FieldMark + QString::number(reply.status);
    return true;
}

bool ScriptedSession::GetFileList(TFileListFlags Flags, QString& List)
{
    log.append(QStringLiteral("GetFileList %1").arg(int(Flags)));
    List = fileLists.value(int(Flags));
    return true;
}

bool ScriptedSession::QuickRead(const QString& FileName, const QString& RecId, QString& Rec)
{
    log.append(QStringLiteral("QuickRead %1 %2").arg(FileName, RecId));
    // No OpenFile is needed and readErrors is not consulted here.
    const QString k = FileName + QLatin1Char('/') + RecId;
    if (!records.contains(k))
        return false;
    Rec = records.value(k);
    return true;
}

bool ScriptedSession::Ping()
{
    log.append(QStringLiteral("Ping"));
    return pingAnswer;
}
