// Run statistics of a script: page, read and memory counters of the database
// read at the start and at the end of a run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sqlc::db {
class DbConnection;
}

namespace sqlc::script {

class ScriptStats {
  public:
    explicit ScriptStats(db::DbConnection* database = nullptr) : database_(database) {}

    db::DbConnection* database() const { return database_; }
    void setDatabase(db::DbConnection* database) { database_ = database; }

    // The eight totals := 0.
    void clear();
    // Reads the counters into the start values. Reads nothing while the
    // connection is not attached.
    void start();
    // Reads the counters again and adds (current - start) to the totals. When
    // the connection is no longer attached (after DROP DATABASE, say), or no
    // start values were read since the last stop, it reads nothing and leaves
    // the totals as they are.
    void stop();

    int64_t bufferCount() const { return totals_.bufferCount; }
    int64_t indexedReads() const { return totals_.indexedReads; }
    int64_t pageWrites() const { return totals_.pageWrites; }
    int64_t pageFetches() const { return totals_.pageFetches; }
    // Pages the engine marked as changed in its cache.
    int64_t pageMarks() const { return totals_.pageMarks; }
    int64_t sequentialReads() const { return totals_.sequentialReads; }
    int64_t pageReads() const { return totals_.pageReads; }
    int64_t memoryDelta() const { return totals_.memoryDelta; }

    // Sum of the counts of "table=count" lines: the decimal value after the
    // first "=" of every line holding one. 0 when any of them is not a number.
    static int64_t sumCounts(const std::vector<std::string>& lines);

  private:
    struct Counters {
        int64_t bufferCount = 0;
        int64_t indexedReads = 0;
        int64_t pageWrites = 0;
        int64_t pageFetches = 0;
        int64_t pageMarks = 0;
        int64_t sequentialReads = 0;
        int64_t pageReads = 0;
        int64_t memoryDelta = 0;
    };
    bool attached() const;
    Counters read();

    Counters totals_;
    Counters start_;
    bool started_ = false;
    db::DbConnection* database_;
};

}  // namespace sqlc::script
