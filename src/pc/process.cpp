#include "pc/process.h"

#include <utility>
#include <vector>

#include "host_kit/host.h"
#include "pc/own/machine_core.h"
#include "pc/process_end.h"

namespace pelzak {

namespace {
std::vector<ExitAction> exit_actions;
CloseGuard* innermost_guard = nullptr;
}  // namespace

void add_exit_action(ExitAction action) {
    exit_actions.push_back(action);
}

void run_exit_actions() {
    // An action may register or end nothing more; each runs once, the last registered first.
    while (!exit_actions.empty()) {
        ExitAction action = exit_actions.back();
        exit_actions.pop_back();
        try {
            action();
        } catch (const ProgramEnd&) {
        } catch (const HostStop&) {
        }
    }
}

void reset_exit_actions() {
    exit_actions.clear();
    core().receivers.close = [](const InputEvent&) { request_close(); };
}

CloseGuard::CloseGuard(std::function<void()> action)
    : action_(std::move(action)), outer_(innermost_guard) {
    innermost_guard = this;
}

CloseGuard::~CloseGuard() {
    innermost_guard = outer_;
}

void request_close() {
    if (innermost_guard != nullptr) {
        // Taken out first: an action that itself ends the program never runs twice.
        const std::function<void()> action = std::move(innermost_guard->action_);
        innermost_guard->action_ = nullptr;
        if (action) action();
    }
    end_program(exit_normal);
}

void keep_for_close() {
    if (innermost_guard == nullptr || !innermost_guard->action_) return;
    // A copy: the action may end the guard's screen, and a later close runs it again.
    const std::function<void()> action = innermost_guard->action_;
    action();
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
