// PostgreSQL through libpqxx, for a hall whose workers run on more than one machine.
#pragma once

#include <memory>
#include <string>

#include "database.h"

namespace pelzak::hall {

// url: a libpq connection URI (postgresql://...).
std::unique_ptr<Database> open_postgresql(const std::string& url);

}  // namespace pelzak::hall
