// Reading the database's information items for the run statistics.
#include "script/ScriptStats.h"

#include <charconv>

#include "db/DbConnection.h"

namespace sqlc::script {

using db::DbInfoItem;

// Zeroes the totals only. The start values and the started flag stay, so a run that is under way
// when this is called still adds its difference at the next stop().
void ScriptStats::clear() { totals_ = Counters{}; }

bool ScriptStats::attached() const { return database_ && database_->connected(); }

// Uses database_ without testing it, so start() and stop() both check attached() before they call
// this.
ScriptStats::Counters ScriptStats::read() {
    Counters c;
    c.bufferCount = database_->infoInteger(DbInfoItem::NumBuffers);
    c.indexedReads = sumCounts(database_->infoTableCounts(DbInfoItem::ReadIdxCount));
    c.pageWrites = database_->infoInteger(DbInfoItem::Writes);
    c.pageFetches = database_->infoInteger(DbInfoItem::Fetches);
    c.pageMarks = database_->infoInteger(DbInfoItem::Marks);
    c.sequentialReads = sumCounts(database_->infoTableCounts(DbInfoItem::ReadSeqCount));
    c.pageReads = database_->infoInteger(DbInfoItem::Reads);
    c.memoryDelta = database_->infoInteger(DbInfoItem::CurrentMemory);
    return c;
}

void ScriptStats::start() {
    if (!attached()) return;
    start_ = read();
    started_ = true;
}

// Adds differences, so several start/stop pairs accumulate: fetches of 100 at start() and 140 here
// add 40. A counter that fell in between, such as memory, adds a negative amount.
void ScriptStats::stop() {
    if (!attached() || !started_) return;
    // Cleared so that a second stop() without a new start() cannot count the same stretch twice.
    started_ = false;
    const Counters now = read();
    totals_.bufferCount += now.bufferCount - start_.bufferCount;
    totals_.indexedReads += now.indexedReads - start_.indexedReads;
    totals_.pageWrites += now.pageWrites - start_.pageWrites;
    totals_.pageFetches += now.pageFetches - start_.pageFetches;
    totals_.pageMarks += now.pageMarks - start_.pageMarks;
    totals_.sequentialReads += now.sequentialReads - start_.sequentialReads;
    totals_.pageReads += now.pageReads - start_.pageReads;
    totals_.memoryDelta += now.memoryDelta - start_.memoryDelta;
}

// "A=3" and "B=4" give 7, and a line without "=" is passed over. One bad value discards the whole
// sum.
int64_t ScriptStats::sumCounts(const std::vector<std::string>& lines) {
    int64_t sum = 0;
    for (const std::string& line : lines) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string_view digits = std::string_view(line).substr(eq + 1, 255);
        int64_t value = 0;
        const char* first = digits.data();
        const char* last = first + digits.size();
        // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over
        // first.
        if (first != last && *first == '+') ++first;
        const auto [ptr, ec] = std::from_chars(first, last, value);
        // An empty value, one too large for 64 bits and one with trailing characters, even a
        // space, all end here.
        if (ec != std::errc() || ptr != last) return 0;
        sum += value;
    }
    return sum;
}

}  // namespace sqlc::script
