// The program's one window, Form1: the database file edit, the SQL, result
// and script pages with their buttons, and the exit button. It builds the
// widgets and wires them to the commands of the core; it owns the shared
// database components for the whole run.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "core/MessagePresenter.h"
#include "core/SaveFileDialog.h"
#include "core/Session.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace sqlc::app {

class FileNameEdit;
class GridViewAdapter;
class ResultModel;

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    // The client area; with the frame of a usual desktop it makes an outer
    // size of 505 × 450. The window cannot be made smaller.
    static constexpr int kClientWidth = 497;
    static constexpr int kClientHeight = 423;

    // presenter and saveDialog default to message boxes and a file dialog;
    // tests hand in their own.
    explicit MainWindow(std::unique_ptr<core::MessagePresenter> presenter = nullptr,
                        std::unique_ptr<core::SaveFileDialog> saveDialog = nullptr,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    core::Session& session() { return *session_; }
    ResultModel& resultModel() { return *model_; }

  public slots:
    // Click handler of btnExecSQL and btnExecScript.
    void execSqlScript();
    // Click handler of the four export buttons.
    void exportGrid();

  protected:
    // Shuts the database components down; a failure keeps the window open.
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildWidgets();
    void setTabOrder();
    void centreOnScreen();
    // Runs a handler; what it lets through goes to the default error display.
    void guarded(const std::function<void()>& handler);
    // Selects the statement the last script run stopped at and scrolls to it.
    void selectFailedStatement(const std::string& scriptText);
    bool isComponentName(const std::string& name) const;

    std::unique_ptr<core::Session> session_;
    std::unique_ptr<core::MessagePresenter> presenter_;
    std::unique_ptr<core::SaveFileDialog> saveDialog_;

    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    FileNameEdit* filenameEdit1_ = nullptr;
    QTabWidget* pageControl1_ = nullptr;
    QPlainTextEdit* memoSql_ = nullptr;
    QPushButton* btnExecSql_ = nullptr;
    QTableView* grid1_ = nullptr;
    QPushButton* exportHtml_ = nullptr;
    QPushButton* exportXml_ = nullptr;
    QPushButton* exportExcel_ = nullptr;
    QPushButton* exportText_ = nullptr;
    QPlainTextEdit* memoScript_ = nullptr;
    QPushButton* btnExecScript_ = nullptr;
    QPushButton* button2_ = nullptr;

    ResultModel* model_ = nullptr;
    std::unique_ptr<GridViewAdapter> gridAdapter_;
};

}  // namespace sqlc::app
