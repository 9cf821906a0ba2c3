#include "highscore/name_entry.h"

namespace pelzak {

void enter_best_name() {}

}  // namespace pelzak
