// A query dataset: a statement whose select result is kept as rows that are
// fetched on demand, for the result grid. The rows are kept in the compact
// form of CompactRows; they are read back as Values.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "common/Value.h"
#include "db/CompactRows.h"
#include "db/DbStatement.h"

namespace sqlc::db {

class DbDataSet {
  public:
    // ownerPath e.g. "Form1.FQuery"; the inner statement reports errors as
    // "<ownerPath>.SelectQuery".
    explicit DbDataSet(std::string ownerPath = "FQuery");

    const std::string& ownerPath() const { return ownerPath_; }
    void setDatabase(DbConnection* db) { statement_.setDatabase(db); }
    void setTransaction(DbTransaction* t) { statement_.setTransaction(t); }

    // Setting the text closes the dataset.
    const std::string& selectSql() const { return statement_.sql(); }
    void setSelectSql(std::string sql);

    // Prepares ("Can't Prepare <ownerPath> , because  query is empty" for a blank
    // text). A select opens its cursor with one field per column; anything else
    // runs once and leaves the dataset open with no fields and no rows. Open
    // commits nothing. Like the dataset components of the platform, it starts
    // its transaction when that is not active (a bare DbStatement refuses).
    // Opening an open dataset does nothing.
    void open();
    void close();
    bool active() const { return active_; }

    const std::vector<FieldInfo>& fields() const;

    // Rows fetched so far; fetchMore reads up to `count` further rows.
    std::size_t rowCount() const { return rows_.size(); }
    // The row's values, made from the kept form.
    std::vector<common::Value> row(std::size_t index) const;
    common::Value value(std::size_t row, std::size_t column) const {
        return rows_.value(row, column);
    }
    bool allFetched() const { return eof_; }
    std::size_t fetchMore(std::size_t count);
    void fetchAll();
    // Reads the next row into `row` without keeping it, for a front end that
    // writes the rows as they come; false at the end. The rows kept so far
    // stay; rowCount() does not grow.
    bool fetchNext(std::vector<common::Value>& row);
    // Forgets the kept rows (rowCount() becomes 0); the cursor stays where it
    // is, so that fetchMore goes on with the next row. For a front end that
    // writes the rows batch by batch.
    void forgetRows() { rows_.clear(); }
    // Bytes the kept rows take.
    std::size_t rowBytes() const { return rows_.bytesUsed(); }

    // fetchMore in two steps, for a window that reads from the cursor on a
    // worker thread while its own thread shows the rows kept so far:
    // fetchRows reads up to `count` rows from the cursor and keeps none of
    // them (it touches neither the kept rows nor allFetched); appendRows
    // keeps them. A batch that reached the end of the result marks the
    // dataset as all fetched when it is appended.
    struct RowBatch {
        std::vector<std::vector<common::Value>> rows;
        bool atEnd = false;
    };
    RowBatch fetchRows(std::size_t count);
    void appendRows(RowBatch&& batch);
    // After a failed fetch: no further row is asked for, the rows kept stay.
    void stopFetching() { eof_ = true; }

    // Called when the dataset closes, also when its transaction ended (hard
    // commit, rollback, disconnect): the grid then shows no rows. It runs
    // after active() turned false and before the kept rows are freed, so that
    // a grid on another thread stops reading them first.
    std::function<void()> onClose;

    DbStatement& statement() { return statement_; }

  private:
    std::string ownerPath_;
    DbStatement statement_;
    bool active_ = false;
    bool eof_ = true;
    CompactRows rows_;
    std::vector<common::Value> fetched_;  // the row being fetched, reused
    std::vector<FieldInfo> noFields_;
};

}  // namespace sqlc::db
