#pragma once

#include "server/StoreConnection.h"
#include "server/StoreDatabase.h"

namespace touchline::server {

// The layout the store reads and writes, as a number in the database's schema_version table.
inline constexpr int StoreSchemaVersion = 2;

// Creates the tables on a first start and upgrades an older layout, in one transaction; several
// instances starting at once take turns. Throws when the database's layout is newer than this
// server's.
void PrepareStoreSchema(StoreConnection& db, StoreDialect dialect);

// The column that orders votes cast within the same millisecond.
const char* VoteOrderColumn(StoreDialect dialect);

// Derives the kept counts and standings from the votes alone: after an upgrade and whenever
// the scenario is loaded. Every match target counts as not yet scored.
void RebuildKeptTotals(StoreConnection& db, StoreDialect dialect);

}  // namespace touchline::server
