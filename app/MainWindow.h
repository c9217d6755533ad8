// The program's one window, Form1: the database file edit, the SQL, result
// and script pages with their buttons, the status line with "İptal" and the
// exit button. It builds the widgets and wires them to the commands of the
// core, which run on a worker thread one at a time; it owns the shared
// database components for the whole run.
#pragma once

#include <QElapsedTimer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/GuiThread.h"
#include "app/WorkClock.h"
#include "core/CommandInputs.h"
#include "core/MessagePresenter.h"
#include "core/Outcome.h"
#include "core/SaveFileDialog.h"
#include "core/Session.h"
#include "core/SqlChoice.h"
#include "core/StatusText.h"
#include "db/SchemaCatalog.h"
#include "export/ExportEnvironment.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

namespace sqlc::app {

class CodeEditor;
class CommandRunner;
class EditorPane;
class FileNameEdit;
class GridViewAdapter;
class ResultGridView;
class ResultModel;
class WindowMemory;
class SchemaPanel;
class TextDialog;
class WorkerResultView;

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    // The client area; with the frame of a usual desktop it makes an outer
    // size of 505 × 450. The window cannot be made smaller, except on a
    // screen too small for it, where it fits the screen.
    static constexpr int kClientWidth = 497;
    static constexpr int kClientHeight = 423;
    // What a window manager's frame and title bar may take around the client area.
    static constexpr QSize kFrameAllowance{16, 48};

    // What runs on the worker.
    enum class Job { None, Sql, Script, Export, Fetch, Plan, Sort, Schema, Definition, Shutdown };

    // The window keeps the program's export environment (app::exportEnvironment
    // at start-up). presenter and saveDialog default to message boxes and a
    // file dialog; tests hand in their own.
    explicit MainWindow(exports::ExportEnvironment exportEnvironment,
                        std::unique_ptr<core::MessagePresenter> presenter = nullptr,
                        std::unique_ptr<core::SaveFileDialog> saveDialog = nullptr,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    // Puts a database file into the edit, as typing it would: the first
    // command connects to it.
    void selectDatabase(const QString& path);

    core::Session& session() { return *session_; }
    ResultModel& resultModel() { return *model_; }
    // Whether a command (or a fetch, or the shutdown) runs on the worker.
    bool busy() const;
    Job runningJob() const { return job_; }
    // The status line's text.
    QString statusText() const;
    // The exit status the program ends with: 0, or 128 + the number of the
    // signal that ended it.
    int exitStatus() const { return exitStatus_; }

  public slots:
    // Click handler of btnExecSQL and btnExecScript.
    void execSqlScript();
    // Click handler of the four export buttons.
    void exportGrid();
    // F5 and Ctrl+Enter: the command of the page shown.
    void runShownPage();
    // "Plan" and F6: the plan of the SQL page's statement and the counts of
    // the last SQL run, in a box of their own.
    void showPlan();
    // The SQL page's part a run (or a plan) takes: the whole text when it is
    // one statement, else the selection or the statement under the cursor,
    // put into inputs.sqlText and `part`; false after a warning when the
    // selection holds several statements.
    bool takeSqlPart(core::CommandInputs& inputs, std::optional<core::SqlChoice>& part);
    // A click on a column's caption: the fetched rows sorted by it on the
    // worker; when the result has more rows, they are fetched first.
    void sortGrid(int column, Qt::SortOrder order);
    // "Şema" and F8: shows or hides the schema list; shown, it is read when
    // it has not been read from the typed database yet.
    void toggleSchema();
    // Reads the schema list in the background (again).
    void loadSchema();
    // "İptal" and Esc: stops the running command.
    void cancelCommand();
    // A termination signal: cancel, orderly shutdown, end of the program.
    void terminate(int signalNumber);

  signals:
    // A job on the worker has ended (on the window's thread).
    void jobFinished();

  protected:
    // Cancels the running command, then shuts the database components down
    // on the worker; the window closes when that succeeds. A failure keeps
    // the window open.
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildWidgets();
    void setTabOrder();
    void centreOnScreen();
    // The client size at start and the smallest one: the usual size, or less
    // on a small screen, never less than the layout needs.
    QSize fittingSize() const;
    void runCommand(core::CommandSource source);
    // Fetches up to `limit` further rows (0: all) in the background.
    void fetchRows(std::size_t limit);
    // Starts work on the worker with its running look; false when busy.
    bool startJob(Job job, std::function<void()> work);
    void finishJob(Job job, std::exception_ptr failure);
    // On the worker: runs work; when the user cancelled it, whatever it
    // raised ends in the cancel message instead.
    void untilCancelled(const std::function<void()>& work);
    void setBusyLook(bool busy);
    void updateRunningStatus();
    void showStatus(const std::string& text);
    void statusAfter(Job job, double seconds);
    // Gives the focus to the field a failed run's message is about.
    void focusAfter(Job job);
    void startShutdown();
    // Selects the statement the last script run stopped at and scrolls to it.
    void selectFailedStatement(const std::string& scriptText);
    // Puts a name from the schema list into the SQL editor at its cursor.
    void insertIntoSqlEditor(const QString& text);
    void showDefinition(db::SchemaKind kind, const std::string& name);
    bool isComponentName(const std::string& name) const;

    exports::ExportEnvironment exportEnvironment_;
    std::unique_ptr<core::Session> session_;
    std::unique_ptr<core::MessagePresenter> presenter_;
    std::unique_ptr<core::SaveFileDialog> saveDialog_;
    GuiThread gui_;
    std::unique_ptr<core::MessagePresenter> workerPresenter_;
    std::unique_ptr<CommandRunner> runner_;
    core::StatusText statusTexts_;

    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    FileNameEdit* filenameEdit1_ = nullptr;
    QTabWidget* pageControl1_ = nullptr;
    EditorPane* sqlPane_ = nullptr;
    CodeEditor* memoSql_ = nullptr;
    QPushButton* btnExecSql_ = nullptr;
    QPushButton* btnPlan_ = nullptr;
    TextDialog* planDialog_ = nullptr;
    QPushButton* btnSchema_ = nullptr;
    SchemaPanel* schemaPanel_ = nullptr;
    TextDialog* definitionDialog_ = nullptr;
    ResultGridView* grid1_ = nullptr;
    QPushButton* exportHtml_ = nullptr;
    QPushButton* exportXml_ = nullptr;
    QPushButton* exportExcel_ = nullptr;
    QPushButton* exportText_ = nullptr;
    EditorPane* scriptPane_ = nullptr;
    CodeEditor* memoScript_ = nullptr;
    QPushButton* btnExecScript_ = nullptr;
    QLabel* statusLine_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QPushButton* button2_ = nullptr;
    QTimer* statusTimer_ = nullptr;

    ResultModel* model_ = nullptr;
    std::unique_ptr<GridViewAdapter> gridAdapter_;
    std::unique_ptr<WorkerResultView> workerView_;

    Job job_ = Job::None;
    std::string lastScriptText_;  // the text the last script run was given
    QString lastRunPath_;         // the database path the last command was given
    std::optional<core::SqlChoice> sqlPart_;  // the part of the SQL page running, if not all
    std::unique_ptr<WindowMemory> memory_;
    std::string planText_;        // what the last plan job found, for its box
    bool sqlRan_ = false;         // a SQL run has counts to show
    struct SortWish {
        int column = -1;
        Qt::SortOrder order = Qt::AscendingOrder;
    };
    SortWish pendingSort_;  // asked for while the rest of the rows was fetched
    SortWish sorted_;       // the sort the grid shows
    db::Schema readSchema_;       // what the last schema job read, for the list
    std::string schemaPath_;      // the database the list shows
    bool schemaStale_ = true;     // a statement may have changed the objects since
    std::string definitionName_;  // the object whose definition is read
    std::string definitionText_;
    bool quietJob_ = false;       // a scroll fetch: the running look only when it lasts
    bool fetchAllAfterBatch_ = false;  // the rest was asked for while a batch came
    core::Outcome outcome_ = core::Outcome::done;  // what the last job came to
    WorkClock jobClock_;                           // the job's time without its boxes
    double resultSeconds_ = 0;     // time spent on the result shown (statement and fetches)
    bool closeRequested_ = false;  // close once the running job has ended
    bool shutDown_ = false;        // the shutdown succeeded; the close may go through
    int exitStatus_ = 0;
};

}  // namespace sqlc::app
