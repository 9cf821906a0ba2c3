// The run token that the page asked the hall of fame for (web/page/hall.js), if it has come by
// now: asked once, where the program first reads the time of day (runs/token_clock.h).
#pragma once

#include <optional>

#include "runs/run_token.h"

namespace pelzak::web {

std::optional<RunToken> page_run_token();

}  // namespace pelzak::web
