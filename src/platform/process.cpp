/*
 * Ends the program by throwing ProgramEnd, so destructors run on the way out; exit actions are
 * only stored on the machine here.
 */
#include "platform/process.h"

#include "platform/machine.h"
#include "platform/process_end.h"

namespace pelzak {

void add_exit_action(ExitAction action) {
    machine().exit_actions.push_back(action);
}

void end_program(int status) {
    throw ProgramEnd{status, false, {}};
}

void run_time_error(int number, CodeLocation where) {
    throw ProgramEnd{number, true, where};
}

void write_text(std::string_view bytes) {
    host().text_out(bytes);
}

}  // namespace pelzak
