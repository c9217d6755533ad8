// The query dataset: open prepares and runs, rows are fetched on demand.
#include "db/DbDataSet.h"

#include "common/TextUtil.h"
#include "db/DbConnection.h"
#include "db/DbTransaction.h"
#include "db/FbClient.h"

namespace sqlc::db {

DbDataSet::DbDataSet(std::string ownerPath)
    : ownerPath_(std::move(ownerPath)),
      statement_(detail::joinOwnerPath(ownerPath_, "SelectQuery")) {
    statement_.onClosedByTransaction = [this] {
        // The transaction ended and closed the cursor: the dataset is closed.
        // The rows stay readable until the grid has let go of them.
        active_ = false;
        eof_ = true;
        if (onClose) onClose();
        rows_.clear();
    };
}

void DbDataSet::setSelectSql(std::string sql) {
    close();
    statement_.setSql(std::move(sql));
}

void DbDataSet::open() {
    if (active_) return;
    if (common::isBlank(statement_.sql()))
        throw DatabaseError("Can't Prepare " + ownerPath_ + " , because  query is empty");
    // Like the dataset components of the platform, open starts the transaction
    // when it is not active (a statement alone would refuse).
    DbTransaction* t = statement_.transaction();
    if (!t && statement_.database()) t = statement_.database()->defaultTransaction();
    if (t && !t->inTransaction()) t->start();
    rows_.clear();
    statement_.execute();
    active_ = true;
    eof_ = !statement_.isSelect();
    rows_.reset(fields());
}

void DbDataSet::close() {
    const bool wasActive = active_;
    active_ = false;
    eof_ = true;
    statement_.close();
    // A grid on another thread may be drawing the rows until onClose has
    // reset it: they are freed after that, never emptied before.
    if (wasActive && onClose) onClose();
    rows_.clear();
}

const std::vector<FieldInfo>& DbDataSet::fields() const {
    return active_ && statement_.isSelect() ? statement_.fields() : noFields_;
}

std::vector<common::Value> DbDataSet::row(std::size_t index) const {
    std::vector<common::Value> values;
    rows_.readRow(index, values);
    return values;
}

std::size_t DbDataSet::fetchMore(std::size_t count) {
    std::size_t fetched = 0;
    while (fetched < count && fetchNext(fetched_)) {
        rows_.append(fetched_);
        ++fetched;
    }
    return fetched;
}

DbDataSet::RowBatch DbDataSet::fetchRows(std::size_t count) {
    RowBatch batch;
    if (!active_ || eof_) {
        batch.atEnd = true;
        return batch;
    }
    std::vector<common::Value> row;
    while (batch.rows.size() < count) {
        if (!statement_.fetch(row)) {
            batch.atEnd = true;
            break;
        }
        batch.rows.push_back(std::move(row));
        row = {};
    }
    return batch;
}

void DbDataSet::appendRows(RowBatch&& batch) {
    if (!active_) return;
    // Appending adds rows at the end: the bytes of the rows kept so far never
    // move, only the row index grows.
    for (const auto& row : batch.rows) rows_.append(row);
    batch.rows.clear();
    if (batch.atEnd) eof_ = true;
}

bool DbDataSet::fetchNext(std::vector<common::Value>& row) {
    if (!active_ || eof_) return false;
    if (statement_.fetch(row)) return true;
    eof_ = true;
    return false;
}

void DbDataSet::fetchAll() {
    while (active_ && !eof_) fetchMore(4096);
}

}  // namespace sqlc::db
