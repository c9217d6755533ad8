// The table model behind the result grid: the rows of the core's result grid
// as far as they have been fetched. Rows are read from the cursor on the
// worker thread and handed to the model on the window's thread
// (appendRows); when the view wants more, the model asks for them
// (moreRowsWanted) instead of fetching itself. It is the result view the SQL
// command drives; every change reaches it on the window's thread.
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <string>
#include <vector>

#include "core/ResultGrid.h"
#include "core/ResultView.h"

namespace sqlc::app {

class ResultModel : public QAbstractTableModel, public core::ResultView {
    Q_OBJECT
  public:
    // isNameTaken tells whether a component of the window already has a name,
    // for the column names.
    ResultModel(db::DbDataSet& query, core::DisplayFormat format,
                std::function<bool(const std::string&)> isNameTaken, QObject* parent = nullptr);

    // core::ResultView
    void removeAllColumns() override;
    void detach() override;
    void attach() override;
    void createAllColumns() override;

    // The query closed: no rows are shown (its rows are freed afterwards).
    void queryClosed();
    // Keeps rows read from the cursor and shows them.
    void appendRows(db::DbDataSet::RowBatch&& batch);
    // After a failed or cancelled fetch: the rows shown stay, no more are asked for.
    void stopFetching();
    // Shows the rows in a sorted order (ResultGrid::setRowOrder); the view
    // keeps its columns.
    void setRowOrder(std::vector<int> order);

    core::ResultGrid& grid() { return grid_; }
    const core::ResultGrid& grid() const { return grid_; }
    const std::vector<core::GridColumn>& columns() const { return grid_.columns(); }
    // The text a cell shows; empty for NULL.
    std::string displayText(int row, int column) const { return grid_.displayText(row, column); }
    // Whether the result has rows that are not fetched yet.
    bool hasMoreRows() const { return moreRows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Rows read per fetch as the view scrolls.
    static constexpr std::size_t kFetchBatch = 256;
    // What a NULL cell shows; its display text stays empty.
    static QString nullText() { return QStringLiteral("(null)"); }

  signals:
    // The view has scrolled to the last row shown and the result has more.
    void moreRowsWanted();

  private:
    // Runs a change of the grid as one model reset.
    void reset(const std::function<void()>& change);

    core::ResultGrid grid_;
    int shownRows_ = 0;
    int columnCount_ = 0;
    bool moreRows_ = false;
};

}  // namespace sqlc::app
