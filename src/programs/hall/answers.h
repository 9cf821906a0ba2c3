// The JSON answers of the hall's interface.
#pragma once

#include <string>

#include "hall_store.h"
#include "judgement.h"

namespace pelzak::hall {

JobAnswer refusal_answer(const Refusal& refusal);
JobAnswer accepted_answer(const AcceptedRun& run, const Stored& stored);

std::string replay_link(std::int64_t run_id);

}  // namespace pelzak::hall
