#pragma once

#include "commandregistry.h"

namespace devserver {

// The server-resident development interface, called as
//   CALL larkspan_interface(Action, Params, InData, OutData, ErrText)
// (the argument order of the OpenQM family). Every operation is a pair of
// calls: the odd action announces it (and may ask for prompts with Params
// "2"), the even one performs it. ErrText comes back as message FM status.
// Callable only in an account that catalogues it.
//
// The second call of the initialisation names the features offered in
// OutData: "SAVECHECK". A save may then carry in Params the SHA-256 (lower-
// case hex) of the item as the client last saw it; when the stored item
// differs, either call refuses with status 6 and the stored item in OutData.
CallResult larkspanInterface(CommandContext& context, QStringList& args);

// The probe of the development manager: CALL trova.server(Action, InData,
// OutData, ErrText) answers a non-empty OutData where the interface is
// catalogued in the account, an empty one elsewhere.
CallResult trovaServer(CommandContext& context, QStringList& args);

// The catalogue name of the interface.
inline const QString kInterfaceName = QStringLiteral("larkspan_interface");

} // namespace devserver
