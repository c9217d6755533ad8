// The table view of the result grid, Grid1: Ctrl+C copies the selected cells
// as tab-separated lines (with the captions when whole columns are
// selected); Ctrl+End and releasing the scroll bar's slider at its end ask
// for the rest of the result, which the window fetches in the background.
// The slider counts as released at the end when the user's last move took it
// there, even if rows fetched meanwhile made the bar longer.
#pragma once

#include <QTableView>

namespace sqlc::app {

class ResultModel;

class ResultGridView : public QTableView {
    Q_OBJECT
  public:
    explicit ResultGridView(QWidget* parent = nullptr);

    // The selected cells in on-screen order: one line per row that holds a
    // selected cell, cells separated by tabs; cells holding a tab, a line
    // break or a quote are quoted as spreadsheets expect.
    QString selectionText() const;

  signals:
    void allRowsWanted();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    ResultModel* resultModel() const;

    bool draggedToEnd_ = false;  // the user's last move of the slider reached the end
};

}  // namespace sqlc::app
