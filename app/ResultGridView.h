// The table view of the result grid, Grid1: Ctrl+C copies the selected cells
// as tab-separated lines (with the captions when whole columns are
// selected); Ctrl+End and releasing the scroll bar's slider at its end ask
// for the rest of the result, which the window fetches in the background.
// The slider counts as released at the end when the user's last move took it
// there, even if rows fetched meanwhile made the bar longer.
// Clicking a column's caption asks for the rows sorted by it (again: the other
// way round); Enter or a double click shows the cell whole (CellViewer);
// Ctrl+Shift+C copies with NULL told apart from an empty text. The context
// menu holds the same.
#pragma once

#include <QTableView>

namespace sqlc::app {

class CellViewer;
class ResultModel;

class ResultGridView : public QTableView {
    Q_OBJECT
  public:
    explicit ResultGridView(QWidget* parent = nullptr);

    // The selected cells in on-screen order: one line per row that holds a
    // selected cell, cells separated by tabs; cells holding a tab, a line
    // break or a quote are quoted as spreadsheets expect.
    // With distinctNull, a NULL cell is copied as NULL and an empty text (or
    // one that reads NULL) in quotes, "" and "NULL".
    QString selectionText(bool distinctNull = false) const;
    // Opens the viewer on the current cell.
    void viewCurrentCell();
    // The sort shown by the caption's arrow (the window sets it once sorted);
    // column -1 shows none.
    void showSortIndicator(int column, Qt::SortOrder order);

  signals:
    void allRowsWanted();
    void sortRequested(int column, Qt::SortOrder order);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    ResultModel* resultModel() const;
    void copySelection(bool distinctNull) const;

    bool draggedToEnd_ = false;  // the user's last move of the slider reached the end
    CellViewer* viewer_ = nullptr;  // made when first wanted
    int sortColumn_ = -1;           // the sort shown, -1: none
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace sqlc::app
