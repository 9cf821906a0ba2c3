// The embedded database: one SQLite file, in WAL mode so that readers never wait for the writer.
#pragma once

#include <memory>
#include <string>

#include "database.h"

namespace pelzak::hall {

std::unique_ptr<Database> open_sqlite(const std::string& path);

}  // namespace pelzak::hall
