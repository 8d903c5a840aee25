/*
 * Serves the development interface subroutine and its probe. larkspanInterface requires an account
 * that catalogues the interface and exactly five arguments. It serves piece actions 40 and 41
 * directly. For any other action it assembles pieced arguments, copies them into an InterfaceCall
 * and dispatches the action code to InterfaceOperations. It then writes Params, OutData and
 * ErrText back, holding back over-long replies; InData is never written back.
 */
#include "larkspaninterface.h"

#include "account.h"
#include "commands/programcatalog.h"
#include "interfaceoperations.h"
#include "interfacepieces.h"
#include "marks.h"

#include <optional>

namespace devserver {

namespace {

    enum Argument { kAction, kParams, kInData, kOutData, kErrText, kArgumentCount };

    // Each operation answers to a pair of codes, one announcing and one performing; release pairs
    // 21 with 10 rather than two neighbouring codes.
    void dispatch(InterfaceOperations& operations, InterfaceCall& call)
    {
        switch (call.action) {
        case 1:
        case 2:
            operations.initialise(call);
            break;
        case 5:
        case 6:
            operations.read(call);
            break;
        case 7:
        case 9:
            operations.save(call);
            break;
        case 21:
        case 10:
            operations.release(call);
            break;
        case 11:
        case 12:
            operations.build(call, false);
            break;
        case 13:
        case 14:
            operations.build(call, true);
            break;
        case 15:
        case 16:
            operations.getVersion(call);
            break;
        case 17:
        case 18:
            operations.history(call);
            break;
        case 19:
        case 20:
            operations.properties(call);
            break;
        default:
            call.fail(3, QStringLiteral("Unknown action code %1").arg(call.action));
            break;
        }
    }

    bool carriesInterface(const CommandContext& context)
    {
        // Without an account there is no catalogue to search, so the interface counts as absent.
        return context.account && ProgramCatalog(*context.account).hasServerSubroutine(kInterfaceName);
    }

} // namespace

CallResult larkspanInterface(CommandContext& context, QStringList& args)
{
    if (!carriesInterface(context))
        return CallResult::failure(
            QStringLiteral("Cannot load object code for subroutine ") + kInterfaceName);
    if (args.size() != kArgumentCount)
        return CallResult::failure(QStringLiteral("%1 takes %2 arguments, %3 given")
                                       .arg(kInterfaceName)
                                       .arg(int(kArgumentCount))
                                       .arg(args.size()));
    InterfaceCall call;
    bool numeric = false;
    // A non-numeric action is not rejected yet: assembly still runs and clears kept texts, and the
    // failure is reported with status 3 below.
    call.action = args[kAction].trimmed().toInt(&numeric);
    // Without a place to keep texts between calls, nothing travels in pieces.
    std::optional<InterfacePieces> pieces;
    if (context.keptTexts)
        pieces.emplace(context.keptTexts);
    // Piece actions return before assembly, so held replies survive between successive 41 calls.
    if (numeric && pieces && InterfacePieces::isPieceAction(call.action)) {
        pieces->run(call.action, args);
        return CallResult::success();
    }
    QString incomplete;
    // Without a place to keep texts, marker arguments reach the operation unchanged.
    const bool assembled = !pieces || pieces->assemble(args, &incomplete);
    call.params = args[kParams];
    call.inData = args[kInData];
    call.outData = args[kOutData];
    InterfaceOperations operations(context);
    if (!assembled)
        call.fail(3, incomplete);
    else if (numeric)
        dispatch(operations, call);
    else
        call.fail(3, QStringLiteral("Action code %1 is not a number").arg(args[kAction]));
    args[kParams] = call.params;
    args[kOutData] = call.outData;
    // The reply is the message, a field mark and the status as digits, for example an empty
    // message followed by "0" on success.
    args[kErrText] = call.message + kFieldMark + QString::number(call.status);
    if (pieces)
        pieces->holdBack(args);
    return CallResult::success();
}

CallResult trovaServer(CommandContext& context, QStringList& args)
{
    if (args.size() != 4)
        return CallResult::failure(
            QStringLiteral("trova.server takes 4 arguments, %1 given").arg(args.size()));
    // OutData carries the interface name only when it is catalogued; ErrText is cleared, so the
    // probe itself reports no error.
    args[2] = carriesInterface(context) ? kInterfaceName : QString();
    args[3] = QString();
    return CallResult::success();
}

} // namespace devserver
