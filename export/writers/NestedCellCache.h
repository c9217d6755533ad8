// A finished table of another writer placed into one cell of this writer's table.
#pragma once

namespace sqlc::exports {
class AtomicFile;
}

namespace sqlc::writers {

class NestedCellCache {
  public:
    virtual ~NestedCellCache() = default;
    // Writes the nested table into the enclosing writer's file; with nullptr
    // the table only prepares itself and nothing is written.
    virtual void writeNested(exports::AtomicFile* out) = 0;
};

}  // namespace sqlc::writers
