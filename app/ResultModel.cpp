// Rows of the query for the grid, fetched on demand; texts made when painted.
#include "app/ResultModel.h"

#include <QApplication>
#include <QFont>

#include "app/QtText.h"

namespace sqlc::app {

namespace {
Qt::Alignment qtAlignment(core::Alignment a) {
    switch (a) {
        case core::Alignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
        case core::Alignment::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
}  // namespace

ResultModel::ResultModel(db::DbDataSet& query, core::DisplayFormat format,
                         std::function<bool(const std::string&)> isNameTaken, QObject* parent)
    : QAbstractTableModel(parent),
      query_(query),
      format_(std::move(format)),
      isNameTaken_(std::move(isNameTaken)) {
    // A closed query (also one closed by the end of its transaction) shows no rows.
    query_.onClose = [this] {
        beginResetModel();
        shownRows_ = 0;
        endResetModel();
    };
}

ResultModel::~ResultModel() { query_.onClose = nullptr; }

void ResultModel::removeAllColumns() {
    beginResetModel();
    columns_.clear();
    endResetModel();
}

void ResultModel::detach() {
    beginResetModel();
    attached_ = false;
    shownRows_ = 0;
    endResetModel();
}

void ResultModel::attach() {
    beginResetModel();
    attached_ = true;
    shownRows_ = query_.active() ? static_cast<int>(query_.rowCount()) : 0;
    endResetModel();
}

void ResultModel::createAllColumns() {
    if (!attached_) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    beginResetModel();
    columns_ = core::buildGridColumns(query_.fields(), "gridView", isNameTaken_);
    shownRows_ = query_.active() ? static_cast<int>(query_.rowCount()) : 0;
    endResetModel();
    QApplication::restoreOverrideCursor();
}

bool ResultModel::showsRows() const { return attached_ && query_.active() && !columns_.empty(); }

int ResultModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !showsRows()) return 0;
    return shownRows_;
}

int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

const common::Value& ResultModel::value(int row, int column) const {
    return query_.row(static_cast<std::size_t>(row))[static_cast<std::size_t>(columns_[column].fieldIndex)];
}

std::string ResultModel::displayText(int row, int column) const {
    return format_.text(columns_[column], value(row, column));
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const core::GridColumn& column = columns_[index.column()];
    switch (role) {
        case Qt::DisplayRole:
            if (column.editor == core::EditorKind::CheckBox) return {};
            return fromCp1254(displayText(index.row(), index.column()));
        case Qt::CheckStateRole: {
            if (column.editor != core::EditorKind::CheckBox) return {};
            const common::Value& v = value(index.row(), index.column());
            if (v.kind() != common::Value::Kind::Bool) return Qt::PartiallyChecked;
            return v.asBool() ? Qt::Checked : Qt::Unchecked;
        }
        case Qt::TextAlignmentRole: return QVariant::fromValue(qtAlignment(column.alignment));
        default: return {};
    }
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section < 0 || section >= columnCount()) return {};
    switch (role) {
        case Qt::DisplayRole: return fromCp1254(columns_[section].field.name);
        case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        default: return {};
    }
}

bool ResultModel::canFetchMore(const QModelIndex& parent) const {
    if (parent.isValid() || !showsRows()) return false;
    return shownRows_ < static_cast<int>(query_.rowCount()) || !query_.allFetched();
}

void ResultModel::showFetchedRows() {
    const int total = static_cast<int>(query_.rowCount());
    if (total <= shownRows_) return;
    beginInsertRows({}, shownRows_, total - 1);
    shownRows_ = total;
    endInsertRows();
}

void ResultModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    if (shownRows_ >= static_cast<int>(query_.rowCount())) query_.fetchMore(kFetchBatch);
    showFetchedRows();
}

void ResultModel::fetchAll() {
    if (!showsRows()) return;
    query_.fetchAll();
    showFetchedRows();
}

}  // namespace sqlc::app
