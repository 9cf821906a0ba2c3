// The hall's schema, in numbered steps that run at start: each step once, in order, in a
// transaction of its own, so that a hall started on an older database brings it up to date and
// two halls starting at once never run a step twice.
#pragma once

#include "database.h"

namespace pelzak::hall {

// The schema's newest version.
int schema_version();

// Runs the steps the database has not had yet. Throws StoreError.
void migrate(Database& db);

}  // namespace pelzak::hall
