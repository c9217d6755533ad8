// The result grid as the commands on the worker thread see it: each change of
// the columns is made by the model on the window's thread while the worker
// waits; rows are read from the cursor on the worker and handed to the model
// batch by batch.
#pragma once

#include <cstddef>

#include "app/GuiThread.h"
#include "app/ResultModel.h"
#include "core/ResultView.h"
#include "core/RunControl.h"

namespace sqlc::app {

class WorkerResultView : public core::ResultView {
  public:
    WorkerResultView(ResultModel& model, const GuiThread& gui, core::RunControl& control)
        : model_(model), gui_(gui), control_(control) {}

    void removeAllColumns() override;
    void detach() override;
    void attach() override;
    void createAllColumns() override;
    // The first batch of a select, before the columns are shown.
    void fetchFirstRows() override;

    // Reads up to `limit` further rows (all of them for 0) in batches,
    // reporting the rows fetched and noticing a cancel between batches. A
    // failure (a cancel inside a batch included) leaves the rows fetched so
    // far and asks for no more, then passes on.
    void fetch(std::size_t limit);

  private:
    void fetchBatch(std::size_t count);

    ResultModel& model_;
    const GuiThread& gui_;
    core::RunControl& control_;
};

}  // namespace sqlc::app
