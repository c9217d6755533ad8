// The table model behind the result grid: the query's rows, fetched as the
// view asks for them, in the columns the SQL command creates. It is the
// result view the SQL command drives.
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <string>
#include <vector>

#include "core/DisplayFormat.h"
#include "core/GridColumn.h"
#include "core/ResultView.h"
#include "db/DbDataSet.h"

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

    bool attached() const { return attached_; }
    const std::vector<core::GridColumn>& columns() const { return columns_; }

    // The text a cell shows and the value it holds (code page 1254 texts).
    std::string displayText(int row, int column) const;
    const common::Value& value(int row, int column) const;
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
    bool showsRows() const;
    void showFetchedRows();

    db::DbDataSet& query_;
    core::DisplayFormat format_;
    std::function<bool(const std::string&)> isNameTaken_;
    std::vector<core::GridColumn> columns_;
    bool attached_ = false;
    int shownRows_ = 0;
};

}  // namespace sqlc::app
