// The table model behind the result grid: the rows of the core's result grid,
// fetched as the view asks for them. It is the result view the SQL command
// drives, telling the view about every change.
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
    ~ResultModel() override;

    // core::ResultView
    void removeAllColumns() override;
    void detach() override;
    void attach() override;
    void createAllColumns() override;

    core::ResultGrid& grid() { return grid_; }
    const core::ResultGrid& grid() const { return grid_; }
    const std::vector<core::GridColumn>& columns() const { return grid_.columns(); }
    // The text a cell shows (code page 1254).
    std::string displayText(int row, int column) const { return grid_.displayText(row, column); }
    // Fetches every remaining row of the result.
    void fetchAll();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Rows read per fetch as the view scrolls.
    static constexpr std::size_t kFetchBatch = 256;

  private:
    // Runs a change of the grid as one model reset.
    void reset(const std::function<void()>& change);
    void showFetchedRows();

    core::ResultGrid grid_;
    int shownRows_ = 0;
};

}  // namespace sqlc::app
