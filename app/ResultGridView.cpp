// Copy, the cell viewer, sort requests and reaching the end of the result grid.
#include "app/ResultGridView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>
#include <set>

#include "app/CellViewer.h"
#include "app/QtText.h"
#include "app/ResultModel.h"

namespace sqlc::app {

namespace {
// Makes a field fit for tab-separated text: one holding a tab, a line break or a quote is put in
// quotes with its inner quotes doubled, so it stays one cell when pasted. The text a"b becomes
// "a""b"; plain text passes unchanged.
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
        // The flag covers a maximum that grew during the drag: a slider moved to 100 of 100 still
        // counts when the maximum is 300 at release. Comparing the value covers a press and
        // release at the end without any move.
        const bool atEnd = draggedToEnd_ || bar->value() == bar->maximum();
        draggedToEnd_ = false;
        if (atEnd) emit allRowsWanted();
    });
    // Sorting is the window's: it may fetch the rest first and sorts on the
    // worker. A second click on the same caption turns the order round.
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // sortColumn_ and sortOrder_ hold the sort shown, not the one asked for. With column 2
        // shown ascending, a click on it asks for descending and, once that is shown, the next
        // click asks for ascending; another column starts ascending.
        const bool again = sortColumn_ == column && sortOrder_ == Qt::AscendingOrder;
        // The header turned its arrow already; it shows the sort made, once made.
        showSortIndicator(sortColumn_, sortOrder_);
        emit sortRequested(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        setCurrentIndex(index);
        viewCurrentCell();
    });
}

// Besides setting the arrow, this records the state the next caption click is judged by, so it has
// to be called whenever the sort shown changes. A column of -1 stands for no sort and hides the
// arrow.
void ResultGridView::showSortIndicator(int column, Qt::SortOrder order) {
    sortColumn_ = column;
    sortOrder_ = order;
    horizontalHeader()->setSortIndicatorShown(column >= 0);
    horizontalHeader()->setSortIndicator(column, order);
}

void ResultGridView::viewCurrentCell() {
    const ResultModel* m = resultModel();
    const QModelIndex index = currentIndex();
    if (!m || !index.isValid()) return;
    // Created at the first use and then reused; as its parent, the view deletes it.
    if (!viewer_) viewer_ = new CellViewer(this);
    const QString caption = m->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
    viewer_->showValue(QString::fromUtf8("%1 · satır %2").arg(caption).arg(index.row() + 1),
                       m->grid().storedValue(index.row(), index.column()),
                       fromUtf8(m->displayText(index.row(), index.column())));
}

void ResultGridView::copySelection(bool distinctNull) const {
    QApplication::clipboard()->setText(selectionText(distinctNull));
}

// A right click outside the selection moves to the cell under the pointer, so the menu acts on
// what was clicked. Inside the selection nothing changes, or a selection of several cells would be
// lost before it could be copied.
void ResultGridView::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    if (index.isValid() && !selectionModel()->isSelected(index)) setCurrentIndex(index);
    QMenu menu(this);
    menu.setObjectName("GridMenu");
    QAction* view = menu.addAction(QString::fromUtf8("Değeri göster…"), this,
                                   &ResultGridView::viewCurrentCell);
    // The menu exists only while it is open, so its shortcuts do not serve the grid at other
    // times; keyPressEvent handles the same keys and has to be changed along with them.
    view->setShortcut(QKeySequence(Qt::Key_Return));
    view->setEnabled(currentIndex().isValid());
    QAction* copy = menu.addAction("Kopyala", this, [this] { copySelection(false); });
    copy->setShortcut(QKeySequence::Copy);
    QAction* copyNull = menu.addAction(QString::fromUtf8("NULL'u ayırarak kopyala"), this,
                                       [this] { copySelection(true); });
    copyNull->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    for (QAction* a : {copy, copyNull}) a->setEnabled(selectionModel()->hasSelection());
    menu.exec(event->globalPos());
}

ResultModel* ResultGridView::resultModel() const { return qobject_cast<ResultModel*>(model()); }

// Builds tab-separated lines from the selected cells, leaving out hidden columns. Rows come in
// ascending order because the set sorts them, columns in the order seen on screen. Without a model
// or a selection the result is empty.
QString ResultGridView::selectionText(bool distinctNull) const {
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
    // The set is sorted by logical index, which differs from the screen once the user has moved a
    // column; visualIndex restores the order seen.
    std::sort(columns.begin(), columns.end(), [this](int a, int b) {
        return horizontalHeader()->visualIndex(a) < horizontalHeader()->visualIndex(b);
    });
    // Captions are added only when each column taken is selected from top to bottom, so copying a
    // few cells gives just their values.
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
    // With distinctNull a database NULL is written as a bare NULL, while an empty text becomes ""
    // and the text NULL becomes "NULL" in quotes, so the three can be told apart. Without it the
    // displayed text is used for all of them.
    const auto field = [m, distinctNull](int r, int c) {
        const QString text = fromUtf8(m->displayText(r, c));
        if (!distinctNull) return copyField(text);
        if (m->grid().storedValue(r, c).isNull()) return QStringLiteral("NULL");
        if (text.isEmpty() || text == QLatin1String("NULL")) return '"' + text + '"';
        return copyField(text);
    };
    for (int r : rows) {
        QStringList fields;
        // A cell inside the block that is not selected leaves an empty field, so the others keep
        // their columns. Selecting only a at the top left and d at the bottom right of a 2 × 2
        // block gives "a", tab, then on the next line tab, "d".
        for (int c : columns) fields << (cells.count({r, c}) ? field(r, c) : QString());
        lines << fields.join('\t');
    }
    return lines.join('\n') + '\n';
}

// Copy and Enter are taken before the base class sees them, since QTableView's own copy takes only
// the current cell. Keys not handled here go on to it.
void ResultGridView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copySelection(false);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_C && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        copySelection(true);
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        viewCurrentCell();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_End && (event->modifiers() & Qt::ControlModifier)) {
        const ResultModel* m = resultModel();
        // Asks for the remaining rows and then still lets the base class handle the key, which
        // moves within the rows present at that moment. The test is for Ctrl among the modifiers,
        // so Ctrl+Shift+End asks for them too.
        if (m && m->hasMoreRows()) emit allRowsWanted();
    }
    QTableView::keyPressEvent(event);
}

}  // namespace sqlc::app
