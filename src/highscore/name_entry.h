// Taking the name of a player whose score beat the stored best one.
#pragma once

namespace pelzak {

void enter_best_name();

}  // namespace pelzak
