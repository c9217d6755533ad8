// Centres the check indicator of cells that carry a check state.
#include "app/CheckBoxDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace sqlc::app {

// A cell without a check state is painted as usual. Otherwise the work is done in two passes over
// the same cell: the item without its indicator, which gives background and selection, then the
// indicator alone in the middle.
void CheckBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const QVariant state = index.data(Qt::CheckStateRole);
    if (!state.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Cleared after initStyleOption, which sets it from the model; otherwise the style would draw
    // a second box at its usual place.
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    background.text.clear();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    QStyleOptionViewItem check = option;
    initStyleOption(&check, index);
    const QSize box(style->pixelMetric(QStyle::PM_IndicatorWidth, &check, option.widget),
                    style->pixelMetric(QStyle::PM_IndicatorHeight, &check, option.widget));
    // A 16 × 16 box in a 100 × 20 cell at (0, 0) lands at (42, 2).
    check.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, box, option.rect);
    check.state &= ~QStyle::State_HasFocus;
    // The primitive reads the state flags, not the option's checkState, so the model's value is
    // translated here.
    switch (state.value<Qt::CheckState>()) {
        case Qt::Checked:
            check.state |= QStyle::State_On;
            break;
        case Qt::PartiallyChecked:
            check.state |= QStyle::State_NoChange;
            break;
        default:
            check.state |= QStyle::State_Off;
            break;
    }
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, option.widget);
}

}  // namespace sqlc::app
