// Copy and reaching the end of the result grid.
#include "app/ResultGridView.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <set>

#include "app/QtText.h"
#include "app/ResultModel.h"

namespace sqlc::app {

namespace {
QString copyField(const QString& text) {
    if (!text.contains('\t') && !text.contains('\n') && !text.contains('\r') && !text.contains('"'))
        return text;
    QString quoted = text;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}
}  // namespace

ResultGridView::ResultGridView(QWidget* parent) : QTableView(parent) {
    // Dragging the scroll bar's slider to its end reaches the end of the
    // result. Reaching the end fetches a batch at once, which moves the end
    // away from the slider: what counts is where the user left it.
    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::sliderPressed, this, [this] { draggedToEnd_ = false; });
    connect(bar, &QScrollBar::sliderMoved, this, [this, bar](int position) {
        draggedToEnd_ = position >= bar->maximum();
    });
    connect(bar, &QScrollBar::sliderReleased, this, [this, bar] {
        const bool atEnd = draggedToEnd_ || bar->value() == bar->maximum();
        draggedToEnd_ = false;
        if (atEnd) emit allRowsWanted();
    });
}

ResultModel* ResultGridView::resultModel() const { return qobject_cast<ResultModel*>(model()); }

QString ResultGridView::selectionText() const {
    const ResultModel* m = resultModel();
    if (!m || !selectionModel()) return {};
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return {};
    std::set<int> rows;
    std::set<std::pair<int, int>> cells;  // (row, column)
    std::set<int> logicalColumns;
    for (const QModelIndex& i : selected) {
        if (horizontalHeader()->isSectionHidden(i.column())) continue;
        rows.insert(i.row());
        logicalColumns.insert(i.column());
        cells.insert({i.row(), i.column()});
    }
    std::vector<int> columns(logicalColumns.begin(), logicalColumns.end());
    std::sort(columns.begin(), columns.end(), [this](int a, int b) {
        return horizontalHeader()->visualIndex(a) < horizontalHeader()->visualIndex(b);
    });
    const bool wholeColumns = std::all_of(columns.begin(), columns.end(), [this](int c) {
        return selectionModel()->isColumnSelected(c, {});
    });
    QStringList lines;
    if (wholeColumns) {
        QStringList captions;
        for (int c : columns)
            captions << copyField(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        lines << captions.join('\t');
    }
    for (int r : rows) {
        QStringList fields;
        for (int c : columns)
            fields << (cells.count({r, c}) ? copyField(fromUtf8(m->displayText(r, c)))
                                           : QString());
        lines << fields.join('\t');
    }
    return lines.join('\n') + '\n';
}

void ResultGridView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(selectionText());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_End && (event->modifiers() & Qt::ControlModifier)) {
        const ResultModel* m = resultModel();
        if (m && m->hasMoreRows()) emit allRowsWanted();
    }
    QTableView::keyPressEvent(event);
}

}  // namespace sqlc::app
