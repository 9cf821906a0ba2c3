// DOS file services for the settings file, with DOS error numbers.
#pragma once

namespace pelzak {}  // namespace pelzak
