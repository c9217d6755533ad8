// Paints the check box of Boolean cells in the middle of the cell, where the
// check box editor of a data grid puts it.
#pragma once

#include <QStyledItemDelegate>

namespace sqlc::app {

class CheckBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace sqlc::app
