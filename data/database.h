#pragma once

namespace fb {
class Transaction;
}

namespace kres {

// Builds the schema in an empty database: every resource ":/schema/*.sql" in
// file-name order through fb::ScriptRunner, then commits.
void applySchema(fb::Transaction &t);

} // namespace kres
