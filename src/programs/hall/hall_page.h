// The hall's own page: the best runs of each level, each with a link to its replay, and a form
// that sends a replay.
#pragma once

#include <string>
#include <vector>

#include "hall_store.h"

namespace pelzak::hall {

std::string hall_page(const std::vector<HallRun>& runs);

// A time since 1970 in milliseconds as ISO 8601 in UTC ("2027-01-01T19:52:56Z").
std::string utc_date(std::int64_t ms);

}  // namespace pelzak::hall
