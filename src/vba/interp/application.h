// Application.Run and Application.OnTime name a procedure of the project by
// text: Run calls it now, OnTime hands a schedule request to the host. ThisWorkbook
// save events run the project's own Workbook_BeforeSave and Workbook_AfterSave.
#pragma once

#include <optional>

#include "vba/interp/state.h"
#include "vba/interp/stop.h"
#include "vba/runtime/member_path.h"

namespace slides::vba {

// None (not mine) when a module or variable of the program is named like the
// root.
Flow<std::optional<VbaValue>> application_run(RunState& state, const ir::CallMember& instruction, CallFrame& frame);
Flow<std::optional<VbaValue>> application_on_time(RunState& state, const ir::CallMember& instruction,
                                                  CallFrame& frame);

// ThisWorkbook.Save, alone or with an empty argument list.
bool is_this_workbook_save(const MemberPath& path);
// Workbook_BeforeSave's final Cancel (False when the event does not fire).
Flow<bool> run_workbook_before_save(RunState& state);
Status run_workbook_after_save(RunState& state);

}  // namespace slides::vba
