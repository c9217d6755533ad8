// Rows of the query for the grid, fetched on demand; texts made when painted.
#include "app/ResultModel.h"

#include <QApplication>

#include "app/QtText.h"

namespace sqlc::app {

namespace {
// The hourglass cursor while columns are made, also when that fails.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

Qt::Alignment qtAlignment(core::Alignment a) {
    switch (a) {
        case core::Alignment::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case core::Alignment::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
}  // namespace

ResultModel::ResultModel(db::DbDataSet& query, core::DisplayFormat format,
                         std::function<bool(const std::string&)> isNameTaken, QObject* parent)
    : QAbstractTableModel(parent), grid_(query, std::move(format), std::move(isNameTaken)) {
    // A closed query (also one closed by the end of its transaction) shows no rows.
    query.onClose = [this] { reset([] {}); };
}

ResultModel::~ResultModel() { grid_.query().onClose = nullptr; }

void ResultModel::reset(const std::function<void()>& change) {
    beginResetModel();
    change();
    shownRows_ = grid_.rowCount();
    endResetModel();
}

void ResultModel::removeAllColumns() {
    reset([this] { grid_.removeAllColumns(); });
}

void ResultModel::detach() {
    reset([this] { grid_.detach(); });
}

void ResultModel::attach() {
    reset([this] { grid_.attach(); });
}

void ResultModel::createAllColumns() {
    if (!grid_.attached()) return;
    const WaitCursor wait;
    reset([this] { grid_.createAllColumns(); });
}

int ResultModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !grid_.showsRows()) return 0;
    return shownRows_;
}

int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(grid_.columns().size());
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const core::GridColumn& column = grid_.columns()[index.column()];
    switch (role) {
        case Qt::DisplayRole:
            if (column.editor == core::EditorKind::CheckBox) return {};
            return fromCp1254(grid_.displayText(index.row(), index.column()));
        case Qt::CheckStateRole: {
            if (column.editor != core::EditorKind::CheckBox) return {};
            const common::Value& v = grid_.storedValue(index.row(), index.column());
            if (v.kind() != common::Value::Kind::Bool) return Qt::PartiallyChecked;
            return v.asBool() ? Qt::Checked : Qt::Unchecked;
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(qtAlignment(column.alignment));
        default:
            return {};
    }
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section < 0 || section >= columnCount()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return fromCp1254(grid_.caption(section));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
    }
}

bool ResultModel::canFetchMore(const QModelIndex& parent) const {
    if (parent.isValid() || !grid_.showsRows()) return false;
    return shownRows_ < grid_.rowCount() || !grid_.query().allFetched();
}

void ResultModel::showFetchedRows() {
    const int total = grid_.rowCount();
    if (total <= shownRows_) return;
    beginInsertRows({}, shownRows_, total - 1);
    shownRows_ = total;
    endInsertRows();
}

void ResultModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    if (shownRows_ >= grid_.rowCount()) grid_.query().fetchMore(kFetchBatch);
    showFetchedRows();
}

void ResultModel::fetchAll() {
    if (!grid_.showsRows()) return;
    grid_.query().fetchAll();
    showFetchedRows();
}

}  // namespace sqlc::app
