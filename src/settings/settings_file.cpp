#include "settings/settings.h"

namespace pelzak {

void load_settings() {}
void save_settings() {}

}  // namespace pelzak
