// Column changes on the window's thread, rows read on the worker.
#include "app/WorkerResultView.h"

#include <algorithm>

namespace sqlc::app {

namespace {
// Rows per batch when many are wanted: large enough that the hand-over to the
// window's thread costs nothing, small enough for a quick cancel.
constexpr std::size_t kLargeBatch = 4096;
}  // namespace

void WorkerResultView::removeAllColumns() {
    gui_.run([this] { model_.removeAllColumns(); });
}

void WorkerResultView::detach() {
    gui_.run([this] { model_.detach(); });
}

void WorkerResultView::attach() {
    gui_.run([this] { model_.attach(); });
}

void WorkerResultView::createAllColumns() {
    gui_.run([this] { model_.createAllColumns(); });
}

void WorkerResultView::fetchFirstRows() {
    if (!model_.grid().query().statement().isSelect()) return;
    fetchBatch(ResultModel::kFetchBatch);
}

void WorkerResultView::fetchBatch(std::size_t count) {
    db::DbDataSet& query = model_.grid().query();
    db::DbDataSet::RowBatch batch = query.fetchRows(count);
    gui_.run([&] { model_.appendRows(std::move(batch)); });
}

void WorkerResultView::fetch(std::size_t limit) {
    db::DbDataSet& query = model_.grid().query();
    // While the window's thread keeps one batch, the worker reads the next
    // from the cursor. The cursor is only touched here; the kept rows only on
    // the window's thread.
    GuiThread::Pending appending;
    std::size_t fetched = 0;
    const std::size_t shown = query.rowCount();
    bool atEnd = query.allFetched();
    try {
        while (!atEnd && (limit == 0 || fetched < limit)) {
            control_.checkCancelled();
            const std::size_t want =
                limit == 0 ? kLargeBatch : std::min(kLargeBatch, limit - fetched);
            db::DbDataSet::RowBatch batch = query.fetchRows(want);
            appending.wait();
            atEnd = batch.atEnd;
            fetched += batch.rows.size();
            appending = gui_.post(
                [this, b = std::make_shared<db::DbDataSet::RowBatch>(std::move(batch))]() mutable {
                    model_.appendRows(std::move(*b));
                });
            control_.setProgress(static_cast<int64_t>(shown + fetched));
        }
        appending.wait();
    } catch (const core::CommandCancelled&) {
        appending.wait();
        throw;  // between batches: the cursor stays usable
    } catch (...) {
        gui_.run([this] { model_.stopFetching(); });
        throw;
    }
}

}  // namespace sqlc::app
