// zolwot: completed work order tickets taken back into the part records and
// the history file.
#ifndef ZOL_WORKORDER_TICKET_ENTRY_H_
#define ZOL_WORKORDER_TICKET_ENTRY_H_

#include "run/program_run.h"

namespace zol {

// Opens the files on the handed-over drive and runs the ticket loop until
// the operator leaves (neither way returns).
[[noreturn]] void RunTicketEntry(ProgramRun& run);

}  // namespace zol

#endif  // ZOL_WORKORDER_TICKET_ENTRY_H_
