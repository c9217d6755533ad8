// Rows of the query for the grid; texts made when painted. Everything here
// runs on the window's thread; the model reads the query's rows only below
// the count it has shown, which the worker never changes behind its back.
#include "app/ResultModel.h"

#include <QApplication>
#include <QBrush>
#include <QColor>

#include "app/QtText.h"

namespace sqlc::app {

namespace {
// The hourglass cursor while columns are made, also when that fails.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so the constructor pushes one and the destructor pops
    // that one.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would pop the cursor a second time for a single push.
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

// The counts start at zero, so the view sees an empty table until the first reset reads the grid.
ResultModel::ResultModel(db::DbDataSet& query, core::DisplayFormat format,
                         std::function<bool(const std::string&)> isNameTaken, QObject* parent)
    : QAbstractTableModel(parent), grid_(query, std::move(format), std::move(isNameTaken)) {}

// The grid changes between the begin and end calls, and the counts are cached there too. rowCount
// and columnCount answer from that cache, so the view sees new numbers only when a signal
// announces them.
void ResultModel::reset(const std::function<void()>& change) {
    beginResetModel();
    change();
    columnCount_ = static_cast<int>(grid_.columns().size());
    shownRows_ = grid_.rowCount();
    moreRows_ = grid_.showsRows() && !grid_.query().allFetched();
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
    // Declared before the reset, so the cursor is restored after it ends, also when an exception
    // leaves this method.
    const WaitCursor wait;
    reset([this] { grid_.createAllColumns(); });
}

// An empty change: the reset only reads the counts again, so the query must be closed before this
// is called.
void ResultModel::queryClosed() {
    reset([] {});
}

// The rows are stored first and announced second. That order works because rowCount returns
// shownRows_, which moves only between beginInsertRows and endInsertRows. With 256 rows shown and
// 100 more stored, rows 256 to 355 are announced.
void ResultModel::appendRows(db::DbDataSet::RowBatch&& batch) {
    grid_.query().appendRows(std::move(batch));
    // The batch stays in the query even so; a later reset counts it.
    if (!grid_.showsRows()) return;
    const int total = grid_.rowCount();
    // Set before the early return, so that a last batch without rows still ends the fetching.
    moreRows_ = !grid_.query().allFetched();
    if (total <= shownRows_) return;
    beginInsertRows({}, shownRows_, total - 1);
    shownRows_ = total;
    endInsertRows();
}

void ResultModel::stopFetching() {
    grid_.query().stopFetching();
    moreRows_ = false;
}

// A layout change rather than a reset. The counts are not read again, so the order must leave the
// number of rows as it is.
void ResultModel::setRowOrder(std::vector<int> order) {
    emit layoutAboutToBeChanged();
    grid_.setRowOrder(std::move(order));
    emit layoutChanged();
}

int ResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
}

int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shownRows_ || index.column() >= columnCount_) return {};
    const core::GridColumn& column = grid_.columns()[index.column()];
    const common::Value& stored = grid_.storedValue(index.row(), index.column());
    const bool isNull = stored.isNull();
    switch (role) {
        case Qt::DisplayRole:
            if (isNull) return nullText();
            // The box is drawn from CheckStateRole; text here would appear beside it.
            if (column.editor == core::EditorKind::CheckBox) return {};
            return fromUtf8(grid_.displayText(index.row(), index.column()));
        case Qt::ForegroundRole:
            if (isNull) return QBrush(QColor(Qt::gray));
            return {};
        case Qt::CheckStateRole: {
            // A NULL gets no box, since it already shows nullText.
            if (column.editor != core::EditorKind::CheckBox || isNull) return {};
            // A value that is not a Bool has no yes or no to show, so the box is half checked.
            if (stored.kind() != common::Value::Kind::Bool) return Qt::PartiallyChecked;
            return stored.asBool() ? Qt::Checked : Qt::Unchecked;
        }
        case Qt::TextAlignmentRole:
            if (isNull) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
            return QVariant::fromValue(qtAlignment(column.alignment));
        default:
            return {};
    }
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section < 0 || section >= columnCount_) return {};
    switch (role) {
        case Qt::DisplayRole:
            return fromUtf8(grid_.caption(section));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
    }
}

bool ResultModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && moreRows_;
}

// Only asks; the rows arrive later through appendRows. moreRows_ stays true until then, so the
// signal can be emitted again before the batch comes.
void ResultModel::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent)) emit moreRowsWanted();
}

}  // namespace sqlc::app
