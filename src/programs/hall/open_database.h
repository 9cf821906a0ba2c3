// The database that --db names: sqlite:PATH or postgresql://...
#pragma once

#include <memory>
#include <string>

#include "database.h"

namespace pelzak::hall {

// Whether the text names a database this program can open (without opening it).
bool is_database_url(const std::string& url);

// Throws StoreError where the database cannot be opened.
std::unique_ptr<Database> open_database(const std::string& url);

}  // namespace pelzak::hall
