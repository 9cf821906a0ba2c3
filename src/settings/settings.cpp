#include "settings/settings.h"

namespace pelzak {

Settings settings;

}  // namespace pelzak
