// Builds Form1 and wires its buttons and keys to the commands, which run on
// the worker thread.
#include "app/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <iostream>

#include "app/ButtonPictures.h"
#include "app/CheckBoxDelegate.h"
#include "app/CodeEditor.h"
#include "app/GridSorter.h"
#include "app/CommandRunner.h"
#include "app/EditorPane.h"
#include "app/FileNameEdit.h"
#include "app/GridViewAdapter.h"
#include "app/GuiThreadPresenter.h"
#include "app/Panel.h"
#include "app/QtMessagePresenter.h"
#include "app/QtSaveFileDialog.h"
#include "app/QtText.h"
#include "app/ResultGridView.h"
#include "app/ResultModel.h"
#include "app/SqlPart.h"
#include "app/WindowMemory.h"
#include "app/SchemaPanel.h"
#include "app/TextDialog.h"
#include "app/WorkerResultView.h"
#include "common/CodePage.h"
#include "common/TextUtil.h"
#include "common/Version.h"
#include "core/ExportCommand.h"
#include "core/GridSnapshot.h"
#include "core/Messages.h"
#include "core/RunCommand.h"
#include "core/SchemaCommand.h"
#include "core/ScriptCommand.h"
#include "core/ConnectOnDemand.h"
#include "core/StatementPlan.h"

namespace sqlc::app {

namespace {

// The area inside the window's 5-pixel border.
constexpr int kBorder = 5;
constexpr int kInnerWidth = MainWindow::kClientWidth - 2 * kBorder;  // 487
// A fetch started by scrolling shows the running look only when it lasts.
constexpr int kQuietJobDelayMs = 300;
constexpr int kStatusTickMs = 100;
// Room around a cell's text, beside the grid lines.
constexpr int kCellPadding = 12;
// 28.02.2024 23:59:59,9999: a time stamp of the widest form.
constexpr double kWidestTimeStamp = 45350 + 86399.9999 / 86400;
// The schema list's width; the window grows by it when the list is shown.
constexpr int kSchemaWidth = 250;

core::LocaleTexts systemLocaleTexts() {
    const QLocale locale = QLocale::system();
    core::LocaleTexts texts;
    texts.decimalSeparator = toUtf8(locale.decimalPoint());
    texts.thousandsSeparator = toUtf8(locale.groupSeparator());
    return texts;
}

QPushButton* makeButton(const char* name, const QString& text, const QIcon& icon) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    if (!icon.isNull()) {
        button->setIcon(icon);
        button->setIconSize(QSize(ButtonPictures::kSize, ButtonPictures::kSize));
    }
    return button;
}

// A tab page: its main control above a 40-pixel button strip.
QWidget* makePage(const char* name, QWidget* main, Panel* strip) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(main, 1);
    strip->setFixedHeight(40);
    layout->addWidget(strip);
    return page;
}

// Forwards the messages to the window's presenter until a signal ends the
// program: nobody may be there to close a box then, so they go to standard
// error instead.
class EndingAwarePresenter : public core::MessagePresenter {
  public:
    EndingAwarePresenter(std::unique_ptr<core::MessagePresenter> boxes, const int& exitStatus)
        : boxes_(std::move(boxes)), exitStatus_(exitStatus) {}

    void showMessage(const std::string& text) override {
        if (exitStatus_ != 0) {
            std::cerr << text << std::endl;
            return;
        }
        boxes_->showMessage(text);
    }
    void showMessageWithDetails(const std::string& text, const std::string& details) override {
        if (exitStatus_ != 0) {
            std::cerr << text << '\n' << details << std::endl;
            return;
        }
        boxes_->showMessageWithDetails(text, details);
    }
    void present(core::MessageKind kind, const std::string& text,
                 const std::string& details) override {
        if (exitStatus_ != 0) {
            std::cerr << text << (details.empty() ? "" : "\n" + details) << std::endl;
            return;
        }
        boxes_->present(kind, text, details);
    }

  protected:
    void displayError(const std::string& text) override {
        if (exitStatus_ != 0) {
            std::cerr << text << std::endl;
            return;
        }
        boxes_->showError(text);
    }

  private:
    std::unique_ptr<core::MessagePresenter> boxes_;
    const int& exitStatus_;
};

// The cursor's "Satır 3, Sütun 15" of an editor, at the right of its button strip.
void placePositionLabel(Panel* strip, CodeEditor& editor, int left = 155) {
    auto* label = new QLabel(editor.positionText());
    label->setObjectName(editor.objectName() + "Position");
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    strip->place(label, left, 8, 483 - left, 25);
    strip->anchorRight(label);
    QObject::connect(&editor, &CodeEditor::positionChanged, label, &QLabel::setText);
}

}  // namespace

MainWindow::MainWindow(exports::ExportEnvironment exportEnvironment,
                       std::unique_ptr<core::MessagePresenter> presenter,
                       std::unique_ptr<core::SaveFileDialog> saveDialog, QWidget* parent)
    : QWidget(parent),
      exportEnvironment_(std::move(exportEnvironment)),
      session_(std::make_unique<core::Session>()),
      presenter_(std::move(presenter)),
      saveDialog_(std::move(saveDialog)),
      gui_(this),
      statusTexts_(systemLocaleTexts()) {
    if (!presenter_) presenter_ = std::make_unique<QtMessagePresenter>();
    presenter_ = std::make_unique<EndingAwarePresenter>(std::move(presenter_), exitStatus_);
    if (!saveDialog_) saveDialog_ = std::make_unique<QtSaveFileDialog>(this);
    workerPresenter_ = std::make_unique<GuiThreadPresenter>(*presenter_, gui_, jobClock_);
    runner_ = std::make_unique<CommandRunner>();
    // "İptal" stops an export up to the moment its file would replace the
    // target; the old file stays then.
    exportEnvironment_.setBeforeReplace([this] { session_->runControl().checkCancelled(); });
    setObjectName("Form1");
    setWindowTitle(QString::fromUtf8("ZEM.k Veltora - SQL Çalıştırma Programı ") +
                   common::kVersion);
    // Where Tahoma is missing, a face of similar width keeps the layout's texts in place.
    QFont::insertSubstitutions(
        "Tahoma", {"Nimbus Sans", "Liberation Sans", "Arial", "DejaVu Sans Condensed"});
    setFont(QFont("Tahoma", 8));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    buildWidgets();
    setTabOrder();
    const QSize size = fittingSize();
    resize(size);
    setMinimumSize(size);
    centreOnScreen();
    memory_ = std::make_unique<WindowMemory>();
    memory_->restore(*this, *filenameEdit1_, *memoSql_, *memoScript_);
}

QSize MainWindow::fittingSize() const {
    QSize size(kClientWidth, kClientHeight);
    // On a small screen (or a large scale factor: 1366 × 768 at 2 is 683 × 384)
    // the window is made smaller, frame included, so that "Çıkış" and the
    // status line stay on the screen; the page control gives up the height.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize available = screen->availableGeometry().size();
        size = size.boundedTo(QSize(available.width() - kFrameAllowance.width(),
                                    available.height() - kFrameAllowance.height()));
    }
    return size.expandedTo(layout()->minimumSize());
}

MainWindow::~MainWindow() {
    // A job still running is stopped: its waits on this thread return, the
    // server is asked to stop its call, and the worker ends.
    gui_.abandon();
    if (job_ != Job::Shutdown) session_->runControl().cancel();
    runner_.reset();
    // The grid's model goes before the query whose close hook points at it.
    session_->selectQuery().onClose = nullptr;
    grid1_->setModel(nullptr);
    delete model_;
    model_ = nullptr;
}

void MainWindow::buildWidgets() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    outer->setSpacing(0);

    // Panel2: the notice and the database file.
    auto* panel2 = new Panel("Panel2", QSize(kInnerWidth, 107), this);
    panel2->setFixedHeight(107);
    QFont bold = font();
    bold.setBold(true);
    label1_ = new QLabel(QString::fromUtf8(
        "Data içerisindeki sorunlu bölge ile ilgili düzenleme yapılacaktır.\n"
        "Çalıştırılacak SQL Kod bölümüne gerekli bilgili yazdıktan sonra Başla butonuna basınız.\n"
        "\n"
        "Lütfen! Açık olan Veltora programını kapattıktan sonra programı çalıştırınız!"));
    label1_->setObjectName("Label1");
    label1_->setFont(bold);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // 52 pixels hold the four lines in Tahoma; a substitute face may need a little more.
    panel2->place(label1_, 2, 5, 482, std::max(52, label1_->sizeHint().height()));
    label2_ = new QLabel(QString::fromUtf8("Data Dosyasını Seçiniz"));
    label2_->setObjectName("Label2");
    label2_->setFont(bold);
    panel2->place(label2_, 3, 79, label2_->sizeHint().width(), label2_->sizeHint().height());
    filenameEdit1_ = new FileNameEdit;
    filenameEdit1_->setObjectName("FilenameEdit1");
    panel2->place(filenameEdit1_, 135, 75, 349, 21);
    panel2->anchorRight(filenameEdit1_);
    outer->addWidget(panel2);

    // PageControl1 with the SQL, result and script pages.
    pageControl1_ = new QTabWidget(this);
    pageControl1_->setObjectName("PageControl1");

    sqlPane_ = new EditorPane("memoSQL", *presenter_);
    memoSql_ = sqlPane_->editor();
    auto* panel4 = new Panel("Panel4", QSize(kInnerWidth, 40), nullptr);
    btnExecSql_ =
        makeButton("btnExecSQL", QString::fromUtf8("SQL Çalıştır"), ButtonPictures::runSql());
    panel4->place(btnExecSql_, 4, 8, 143, 25);
    btnPlan_ = makeButton("btnPlan", "Plan", QIcon());
    btnPlan_->setToolTip(QString::fromUtf8(
        "SQL'in planını ve son çalıştırmanın sayfa sayılarını gösterir (F6)"));
    panel4->place(btnPlan_, 151, 8, 60, 25);
    btnSchema_ = makeButton("btnSchema", QString::fromUtf8("Şema"), QIcon());
    btnSchema_->setToolTip(QString::fromUtf8(
        "Tabloları, görünümleri, prosedürleri… yandaki listede gösterir ya da gizler (F8)"));
    btnSchema_->setCheckable(true);
    panel4->place(btnSchema_, 215, 8, 60, 25);
    placePositionLabel(panel4, *memoSql_, 279);
    pageControl1_->addTab(makePage("TabSheet1", sqlPane_, panel4), "SQL");

    grid1_ = new ResultGridView;
    grid1_->setObjectName("Grid1");
    grid1_->horizontalHeader()->setSectionsMovable(true);
    grid1_->horizontalHeader()->setHighlightSections(false);
    grid1_->horizontalHeader()->setDefaultSectionSize(core::ResultGrid::kDefaultColumnWidth);
    grid1_->verticalHeader()->hide();
    // One text line per row, as a data grid shows it.
    grid1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid1_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
    grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid1_->setItemDelegate(new CheckBoxDelegate(grid1_));
    grid1_->setShowGrid(true);
    model_ = new ResultModel(session_->selectQuery(), core::DisplayFormat(systemLocaleTexts()),
                             [this](const std::string& name) { return isComponentName(name); });
    grid1_->setModel(model_);
    // The query closes on the worker too; the model lets go of its rows first.
    session_->selectQuery().onClose = [this] { gui_.run([this] { model_->queryClosed(); }); };
    workerView_ = std::make_unique<WorkerResultView>(*model_, gui_, session_->runControl());
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        const QFontMetrics metrics(grid1_->font());
        for (size_t i = 0; i < model_->columns().size(); ++i) {
            const core::GridColumn& column = model_->columns()[i];
            grid1_->setColumnHidden(static_cast<int>(i), !column.visible);
            // A time stamp with its seconds and fraction is wider than the
            // usual column; it starts wide enough to be read whole, here and
            // in an exported workbook, whose reader may draw a wider face
            // (a fifth more room).
            if (column.editor == core::EditorKind::Date &&
                column.field.type == db::FieldType::TimeStamp) {
                const QString widest = fromUtf8(model_->grid().format().dateTime(kWidestTimeStamp));
                const int wide = metrics.horizontalAdvance(widest) * 6 / 5 + kCellPadding;
                grid1_->horizontalHeader()->resizeSection(
                    static_cast<int>(i), std::max(core::ResultGrid::kDefaultColumnWidth, wide));
            }
        }
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        sorted_ = {};
        grid1_->showSortIndicator(-1, Qt::AscendingOrder);
    });
    connect(grid1_, &ResultGridView::sortRequested, this, &MainWindow::sortGrid);
    connect(model_, &ResultModel::moreRowsWanted, this,
            [this] { fetchRows(ResultModel::kFetchBatch); });
    connect(grid1_, &ResultGridView::allRowsWanted, this, [this] {
        // A batch the scrolling started is still coming: the rest follows it.
        if (job_ == Job::Fetch)
            fetchAllAfterBatch_ = true;
        else
            fetchRows(0);
    });
    gridAdapter_ = std::make_unique<GridViewAdapter>(*grid1_, *model_);
    auto* panel3 = new Panel("Panel3", QSize(kInnerWidth, 40), nullptr);
    exportHtml_ = makeButton("ExportHTML", "HTML", ButtonPictures::exportHtml());
    exportXml_ = makeButton("ExportXML", "XML", ButtonPictures::exportXml());
    exportExcel_ = makeButton("ExportEXCEL", "EXCEL", ButtonPictures::exportExcel());
    exportText_ = makeButton("ExportTEXT", "TEXT", ButtonPictures::exportText());
    panel3->place(exportHtml_, 4, 8, 100, 25);
    panel3->place(exportXml_, 112, 8, 100, 25);
    panel3->place(exportExcel_, 220, 8, 100, 25);
    panel3->place(exportText_, 328, 8, 100, 25);
    pageControl1_->addTab(makePage("TabSheet2", grid1_, panel3), "Veri");

    scriptPane_ = new EditorPane("memoScript", *presenter_);
    memoScript_ = scriptPane_->editor();
    auto* panel5 = new Panel("Panel5", QSize(kInnerWidth, 40), nullptr);
    btnExecScript_ = makeButton("btnExecScript", QString::fromUtf8("Script Çalıştır"),
                                ButtonPictures::runScript());
    panel5->place(btnExecScript_, 4, 8, 143, 25);
    placePositionLabel(panel5, *memoScript_);
    pageControl1_->addTab(makePage("TabSheet3", scriptPane_, panel5), "Script");
    pageControl1_->setCurrentIndex(0);
    // The schema list left of the pages, hidden until asked for.
    schemaPanel_ = new SchemaPanel(this);
    schemaPanel_->setFixedWidth(kSchemaWidth);
    schemaPanel_->hide();
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(schemaPanel_);
    middle->addWidget(pageControl1_, 1);
    outer->addLayout(middle, 1);

    // Panel1: the status line and "İptal" left of the exit button in the
    // bottom-right corner.
    auto* panel1 = new Panel("Panel1", QSize(kInnerWidth, 33), this);
    panel1->setFixedHeight(33);
    statusLine_ = new QLabel;
    statusLine_->setObjectName("StatusLine");
    statusLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    panel1->place(statusLine_, 2, 8, 254, 25);
    panel1->anchorRight(statusLine_);
    btnCancel_ = makeButton("btnCancel", QString::fromUtf8("İptal"), QIcon());
    btnCancel_->setShortcut(QKeySequence(Qt::Key_Escape));
    btnCancel_->setToolTip(QString::fromUtf8("Çalışan işlemi durdurur (Esc)"));
    btnCancel_->hide();
    panel1->place(btnCancel_, 262, 8, 76, 25);
    panel1->anchorBottomRight(btnCancel_);
    button2_ = makeButton("Button2", QString::fromUtf8("Çıkış"), QIcon());
    panel1->place(button2_, 344, 8, 143, 25);
    panel1->anchorBottomRight(button2_);
    outer->addWidget(panel1);
    btnCancel_->hide();

    statusTimer_ = new QTimer(this);
    statusTimer_->setInterval(kStatusTickMs);
    connect(statusTimer_, &QTimer::timeout, this, &MainWindow::updateRunningStatus);

    connect(btnExecSql_, &QPushButton::clicked, this, &MainWindow::execSqlScript);
    connect(btnExecScript_, &QPushButton::clicked, this, &MainWindow::execSqlScript);
    connect(btnPlan_, &QPushButton::clicked, this, &MainWindow::showPlan);
    auto* planKey = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(planKey, &QShortcut::activated, this, &MainWindow::showPlan);
    planDialog_ = new TextDialog("PlanDialog", this);
    definitionDialog_ = new TextDialog("DefinitionDialog", this);
    connect(btnSchema_, &QPushButton::clicked, this, &MainWindow::toggleSchema);
    auto* schemaKey = new QShortcut(QKeySequence(Qt::Key_F8), this);
    connect(schemaKey, &QShortcut::activated, this, &MainWindow::toggleSchema);
    connect(schemaPanel_, &SchemaPanel::refreshWanted, this, &MainWindow::loadSchema);
    connect(schemaPanel_, &SchemaPanel::nameChosen, this, &MainWindow::insertIntoSqlEditor);
    connect(schemaPanel_, &SchemaPanel::definitionWanted, this, &MainWindow::showDefinition);
    for (QPushButton* b : {exportHtml_, exportXml_, exportExcel_, exportText_})
        connect(b, &QPushButton::clicked, this, &MainWindow::exportGrid);
    connect(btnCancel_, &QPushButton::clicked, this, &MainWindow::cancelCommand);
    connect(button2_, &QPushButton::clicked, this, &QWidget::close);
    for (EditorPane* pane : {sqlPane_, scriptPane_}) {
        connect(pane, &EditorPane::told, this, [this](const QString& text) { showStatus(toUtf8(text)); });
        connect(pane, &EditorPane::databaseDropped, this, &MainWindow::selectDatabase);
    }
    // Enter in the file edit runs the page shown, as F5 does.
    connect(filenameEdit1_, &QLineEdit::returnPressed, this, &MainWindow::runShownPage);
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return),
          QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &MainWindow::runShownPage);
    }
    // Ctrl+PgUp and Ctrl+PgDn switch pages wherever the focus is (the page
    // control alone would take them only while it has the focus).
    for (const auto& [key, step] : {std::pair{Qt::Key_PageUp, -1}, std::pair{Qt::Key_PageDown, 1}}) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] {
            const int count = pageControl1_->count();
            pageControl1_->setCurrentIndex((pageControl1_->currentIndex() + step + count) % count);
        });
    }
}

void MainWindow::setTabOrder() {
    // Panel1, Panel2, PageControl1; on the result page the buttons go XML,
    // HTML, TEXT, EXCEL; on the script page the button comes before the editor.
    const QList<QWidget*> chain{
        btnCancel_, button2_,    filenameEdit1_, pageControl1_, memoSql_,       btnExecSql_, btnPlan_, btnSchema_, grid1_,
        exportXml_, exportHtml_, exportText_,    exportExcel_,  btnExecScript_, memoScript_};
    for (int i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void MainWindow::centreOnScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        QRect placed(QPoint(), size());
        placed.moveCenter(available.center());
        move(placed.topLeft());
    }
}

bool MainWindow::isComponentName(const std::string& name) const {
    const QString wanted = fromUtf8(name);
    for (const QObject* o : findChildren<QObject*>())
        if (o->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return true;
    return objectName().compare(wanted, Qt::CaseInsensitive) == 0;
}

bool MainWindow::busy() const { return runner_->busy(); }

void MainWindow::selectDatabase(const QString& path) { filenameEdit1_->setText(path); }

QString MainWindow::statusText() const { return statusLine_->text(); }

void MainWindow::showStatus(const std::string& text) {
    statusLine_->setText(fromUtf8(text));
    // A text longer than the line is read whole in the tip.
    statusLine_->setToolTip(statusLine_->text());
}

bool MainWindow::startJob(Job job, std::function<void()> work) {
    if (busy() || shutDown_) return false;
    session_->runControl().begin();
    job_ = job;
    outcome_ = core::Outcome::done;
    jobClock_.start();
    quietJob_ = job == Job::Fetch;
    if (quietJob_) {
        QTimer::singleShot(kQuietJobDelayMs, this, [this] {
            if (busy() && quietJob_) {
                quietJob_ = false;
                setBusyLook(true);
            }
        });
    } else {
        setBusyLook(true);
    }
    runner_->start(std::move(work),
                   [this, job](std::exception_ptr failure) { finishJob(job, failure); });
    return true;
}

void MainWindow::setBusyLook(bool isBusy) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnExecSql_, btnPlan_, btnExecScript_, exportHtml_, exportXml_,
                                         exportExcel_, exportText_, filenameEdit1_})
        w->setEnabled(!isBusy);
    btnCancel_->setVisible(isBusy && job_ != Job::Shutdown);
    if (isBusy) {
        updateRunningStatus();
        statusTimer_->start();
    } else {
        statusTimer_->stop();
    }
}

void MainWindow::updateRunningStatus() {
    if (!busy() || quietJob_) return;
    const core::RunControl& control = session_->runControl();
    std::string text;
    switch (job_) {
        case Job::Sql:
            text = statusTexts_.sqlRunning();
            break;
        case Job::Script:
            text = statusTexts_.scriptRunning(control.done(), control.total());
            break;
        case Job::Export:
            text = control.total() < 0 ? statusTexts_.fetching(control.done())
                                       : statusTexts_.exporting(control.done(), control.total());
            break;
        case Job::Fetch:
            text = statusTexts_.fetching(control.done());
            break;
        case Job::Plan:
            text = statusTexts_.planning();
            break;
        case Job::Sort:
            text = statusTexts_.sorting();
            break;
        case Job::Schema:
            text = statusTexts_.schemaReading();
            break;
        case Job::Definition:
            text = statusTexts_.definitionReading();
            break;
        case Job::Shutdown:
            text = statusTexts_.shuttingDown();
            break;
        case Job::None:
            return;
    }
    showStatus(statusTexts_.withTime(text, jobClock_.seconds()));
}

void MainWindow::finishJob(Job job, std::exception_ptr failure) {
    const double seconds = jobClock_.seconds();
    job_ = Job::None;
    quietJob_ = false;
    setBusyLook(false);
    // Ended by a signal: nobody may be there to close a box, so a failed
    // shutdown is told on standard error and the program ends all the same.
    const bool ending = job == Job::Shutdown && exitStatus_ != 0;
    if (failure) {
        outcome_ = core::Outcome::statementFailed;
        std::string text;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            text = e.what();
        } catch (...) {
            text = core::messages::unknownError();
        }
        if (ending)
            std::cerr << core::MessagePresenter::errorDisplayText(text)
                      << std::endl;
        else
            presenter_->showError(text);
    }
    if (job == Job::Shutdown) {
        if (!failure || ending) {
            shutDown_ = true;
            close();
            return;
        }
        closeRequested_ = false;
    }
    if (job == Job::Sql) resultSeconds_ = seconds;
    if (job == Job::Fetch) resultSeconds_ += seconds;
    statusAfter(job, seconds);
    if (job == Job::Sql && sqlPart_ && outcome_ != core::Outcome::missingInput)
        showStatus(statusTexts_.ofPart(sqlPart_->kind == core::SqlChoice::Kind::selection,
                                       sqlPart_->line, toUtf8(statusText())));
    if ((job == Job::Sql || job == Job::Script) && session_->connection().connected() &&
        outcome_ != core::Outcome::connectFailed && outcome_ != core::Outcome::missingInput)
        memory_->databaseUsed(lastRunPath_, *filenameEdit1_);
    if (job == Job::Script) selectFailedStatement(lastScriptText_);
    focusAfter(job);
    if (job == Job::Sql && outcome_ == core::Outcome::done) sqlRan_ = true;
    if (job == Job::Sql && outcome_ == core::Outcome::done && model_->columnCount() > 0)
        pageControl1_->setCurrentIndex(1);
    if (job == Job::Plan && !failure && outcome_ == core::Outcome::done)
        planDialog_->present("Plan", fromUtf8(planText_));
    if (job == Job::Schema) {
        if (!failure && outcome_ == core::Outcome::done) {
            schemaPanel_->setSchema(std::move(readSchema_));
        } else {
            schemaPanel_->showNotice(outcome_ == core::Outcome::cancelled
                                         ? QString::fromUtf8("Okuma iptal edildi")
                                         : QString::fromUtf8("Şema okunamadı"));
            schemaStale_ = true;
        }
        readSchema_ = {};
    }
    if (job == Job::Definition && !failure && outcome_ == core::Outcome::done &&
        !definitionText_.empty())
        definitionDialog_->present(fromUtf8("Tanım: " + definitionName_), fromUtf8(definitionText_));
    // A script, or a statement that defines objects, may have changed the list.
    if (job == Job::Script ||
        (job == Job::Sql && core::changesSchema(session_->selectQuery().selectSql())))
        schemaStale_ = true;
    // Another database was connected to.
    if (session_->connection().connected() && session_->connection().databaseName() != schemaPath_)
        schemaStale_ = true;
    if (job == Job::Fetch && outcome_ == core::Outcome::done && !model_->hasMoreRows() &&
        model_->rowCount() > 0)
        grid1_->scrollToBottom();
    const bool fetchAll = fetchAllAfterBatch_ && job == Job::Fetch &&
                          outcome_ == core::Outcome::done && model_->hasMoreRows();
    fetchAllAfterBatch_ = false;
    // A sort waits for the rest of the rows; a failed or cancelled fetch drops it.
    const SortWish sortNow = pendingSort_;
    if (job == Job::Fetch && !fetchAll && (outcome_ != core::Outcome::done || failure ||
                                           !model_->hasMoreRows()))
        pendingSort_ = {};
    emit jobFinished();
    if (closeRequested_) {
        startShutdown();
        return;
    }
    if (fetchAll) {
        fetchRows(0);
    } else if (job == Job::Fetch && !failure && outcome_ == core::Outcome::done &&
               sortNow.column >= 0) {
        sortGrid(sortNow.column, sortNow.order);
    } else if (schemaStale_ && schemaPanel_->isVisible() && job != Job::Schema) {
        loadSchema();
    }
}

void MainWindow::statusAfter(Job job, double seconds) {
    switch (outcome_) {
        case core::Outcome::cancelled:
            showStatus(statusTexts_.withTime(statusTexts_.cancelled(), seconds));
            return;
        case core::Outcome::statementFailed:
        case core::Outcome::connectFailed:
            showStatus(statusTexts_.withTime(statusTexts_.failed(), seconds));
            return;
        case core::Outcome::missingInput:
            showStatus({});
            return;
        case core::Outcome::invalidScript: {
            const script::ScriptExecutor& executor = session_->scriptExecutor();
            const auto& place = executor.failedStatement();
            showStatus(statusTexts_.invalidScript(executor.failureMessage(),
                                                  place ? &*place : nullptr,
                                                  executor.failedOnLostCharacter()));
            return;
        }
        case core::Outcome::done:
            break;
    }
    const auto rowsText = [this] {
        const int64_t rows = model_->rowCount();
        if (model_->hasMoreRows()) return statusTexts_.rows(rows, false);
        return statusTexts_.withTime(statusTexts_.rows(rows, true), resultSeconds_);
    };
    switch (job) {
        case Job::Sql: {
            // The engine's page counts of the statement follow its result.
            const std::string counts =
                " · " + core::pageCountsShort(statusTexts_, session_->statementStats());
            if (model_->columnCount() > 0) {
                showStatus(rowsText() + counts);
                return;
            }
            const int64_t affected = session_->selectQuery().statement().affectedRows();
            showStatus(statusTexts_.withTime(
                           affected >= 0 ? statusTexts_.rowsAffected(affected)
                                         : statusTexts_.statementRan(),
                           seconds) +
                       counts);
            return;
        }
        case Job::Plan:
            showStatus(statusTexts_.planShown());
            return;
        case Job::Schema: {
            const db::Schema& shown = readSchema_;  // handed to the list after this
            showStatus(statusTexts_.withTime(
                statusTexts_.schemaRead(static_cast<int64_t>(shown.tables.size()),
                                        static_cast<int64_t>(shown.views.size()),
                                        static_cast<int64_t>(shown.procedures.size()),
                                        static_cast<int64_t>(shown.triggers.size()),
                                        static_cast<int64_t>(shown.generators.size())),
                seconds));
            return;
        }
        case Job::Definition:
            showStatus(definitionText_.empty() ? std::string() : statusTexts_.definitionShown());
            return;
        case Job::Sort:
            showStatus(rowsText() + " · " +
                       statusTexts_.sortedBy(model_->grid().caption(sorted_.column),
                                             sorted_.order == Qt::AscendingOrder));
            return;
        case Job::Script:
            showStatus(statusTexts_.withTime(statusTexts_.scriptRan(session_->runControl().done()),
                                             seconds));
            return;
        case Job::Fetch:
            showStatus(model_->columnCount() > 0 ? rowsText() : std::string());
            return;
        case Job::Export:
            showStatus(statusTexts_.withTime(statusTexts_.exported(model_->rowCount()), seconds));
            return;
        case Job::Shutdown:
        case Job::None:
            return;
    }
}

void MainWindow::focusAfter(Job job) {
    if (job != Job::Sql && job != Job::Script && job != Job::Plan) return;
    QWidget* editor = job == Job::Script ? static_cast<QWidget*>(memoScript_) : memoSql_;
    switch (outcome_) {
        case core::Outcome::missingInput:
            // The message named the blank field.
            (common::isBlank(toUtf8(filenameEdit1_->text())) ? filenameEdit1_ : editor)->setFocus();
            return;
        case core::Outcome::connectFailed:
            filenameEdit1_->setFocus();
            return;
        case core::Outcome::statementFailed:
        case core::Outcome::invalidScript:
            editor->setFocus();
            return;
        case core::Outcome::done:
        case core::Outcome::cancelled:
            return;
    }
}

void MainWindow::execSqlScript() {
    runCommand(sender() == btnExecScript_ ? core::CommandSource::ScriptButton
                                          : core::CommandSource::SqlButton);
}

void MainWindow::runShownPage() {
    const QWidget* page = pageControl1_->currentWidget();
    if (page && page->objectName() == "TabSheet1") runCommand(core::CommandSource::SqlButton);
    if (page && page->objectName() == "TabSheet3") runCommand(core::CommandSource::ScriptButton);
}

void MainWindow::runCommand(core::CommandSource source) {
    if (busy()) return;
    core::CommandInputs inputs;
    inputs.typedPath = toUtf8(filenameEdit1_->text());
    inputs.sqlText = toUtf8(memoSql_->toPlainText());
    inputs.scriptText = toUtf8(memoScript_->toPlainText());
    const Job job = source == core::CommandSource::SqlButton ? Job::Sql : Job::Script;
    if (job == Job::Script) lastScriptText_ = inputs.scriptText;
    sqlPart_.reset();
    if (job == Job::Sql && !takeSqlPart(inputs, sqlPart_)) return;
    lastRunPath_ = filenameEdit1_->text();
    startJob(job, [this, source, inputs] {
        outcome_ = core::RunCommand(*session_, *workerView_, *workerPresenter_)
                       .execSqlScript(source, inputs);
    });
}

bool MainWindow::takeSqlPart(core::CommandInputs& inputs, std::optional<core::SqlChoice>& part) {
    core::SqlChoice choice = sqlToRun(*memoSql_);
    if (choice.kind == core::SqlChoice::Kind::tooMany) {
        presenter_->showWarning(core::messages::selectionHoldsSeveral(choice.statements));
        memoSql_->setFocus();
        return false;
    }
    if (choice.kind != core::SqlChoice::Kind::whole) {
        inputs.sqlText = std::move(choice.text);
        part = std::move(choice);
    }
    return true;
}

void MainWindow::showPlan() {
    if (busy()) return;
    core::CommandInputs inputs;
    inputs.typedPath = toUtf8(filenameEdit1_->text());
    inputs.sqlText = toUtf8(memoSql_->toPlainText());
    // The plan of the statement a run would take.
    std::optional<core::SqlChoice> part;
    if (!takeSqlPart(inputs, part)) return;
    startJob(Job::Plan, [this, inputs] {
        untilCancelled([&] {
            outcome_ = core::ensureConnection(*session_, core::CommandSource::SqlButton, inputs,
                                              *workerPresenter_);
            if (outcome_ != core::Outcome::done) return;
            planText_ = core::planReport(core::planOf(*session_, inputs.sqlText), statusTexts_,
                                         sqlRan_ ? &session_->statementStats() : nullptr);
        });
    });
}

void MainWindow::sortGrid(int column, Qt::SortOrder order) {
    if (busy() || column < 0 || column >= model_->columnCount()) return;
    if (model_->hasMoreRows()) {
        // Sorting part of the result would mislead: the rest comes first.
        pendingSort_ = {column, order};
        fetchRows(0);
        return;
    }
    pendingSort_ = {};
    startJob(Job::Sort, [this, column, order] {
        untilCancelled([&] {
            std::vector<int> rows = sortedRowOrder(model_->grid(), column,
                                                   order == Qt::DescendingOrder,
                                                   session_->runControl());
            gui_.run([&] {
                model_->setRowOrder(std::move(rows));
                sorted_ = {column, order};
                grid1_->showSortIndicator(column, order);
            });
        });
    });
}

void MainWindow::toggleSchema() {
    const bool show = !schemaPanel_->isVisible();
    // The pages keep their width: the window grows by the list's.
    if (!isMaximized() && !isFullScreen())
        resize(width() + (show ? kSchemaWidth : -kSchemaWidth), height());
    schemaPanel_->setVisible(show);
    btnSchema_->setChecked(show);
    if (show && (schemaStale_ || schemaPath_ != toUtf8(filenameEdit1_->text()))) loadSchema();
}

void MainWindow::loadSchema() {
    core::CommandInputs inputs;
    inputs.typedPath = toUtf8(filenameEdit1_->text());
    if (common::isBlank(inputs.typedPath)) {
        schemaPanel_->showNotice(QString::fromUtf8("Önce veritabanı dosyasını seçiniz"));
        return;
    }
    if (busy()) {
        schemaStale_ = true;  // read when the running job ends
        return;
    }
    schemaStale_ = false;
    schemaPath_ = inputs.typedPath;
    schemaPanel_->showNotice(QString::fromUtf8("Okunuyor…"));
    startJob(Job::Schema, [this, inputs] {
        outcome_ = core::loadSchema(*session_, inputs, *workerPresenter_, readSchema_);
    });
}

void MainWindow::showDefinition(db::SchemaKind kind, const std::string& name) {
    if (busy()) return;
    core::CommandInputs inputs;
    inputs.typedPath = toUtf8(filenameEdit1_->text());
    definitionName_ = name;
    definitionText_.clear();
    startJob(Job::Definition, [this, inputs, kind, name] {
        outcome_ = core::loadDefinition(*session_, inputs, *workerPresenter_, kind, name,
                                        definitionText_);
    });
}

void MainWindow::insertIntoSqlEditor(const QString& text) {
    if (text.isEmpty()) return;
    memoSql_->insertPlainText(text);
    pageControl1_->setCurrentIndex(0);
    memoSql_->setFocus();
}

void MainWindow::selectFailedStatement(const std::string& scriptText) {
    const auto& failed = session_->scriptExecutor().failedStatement();
    if (!failed) return;
    // Offsets in the UTF-8 text become positions in the editor's UTF-16 text.
    const auto [first, last] = core::ScriptCommand::rangeIn(scriptText, *failed);
    const auto position = [&scriptText](size_t offset) {
        return static_cast<int>(fromUtf8(scriptText.substr(0, offset)).size());
    };
    // The end is scrolled into view first, then the beginning: a statement
    // taller or wider than the editor shows from its start.
    QTextCursor cursor(memoScript_->document());
    cursor.setPosition(position(last));
    memoScript_->setTextCursor(cursor);
    memoScript_->ensureCursorVisible();
    cursor.setPosition(position(first), QTextCursor::KeepAnchor);
    memoScript_->setTextCursor(cursor);
    memoScript_->ensureCursorVisible();
}

void MainWindow::fetchRows(std::size_t limit) {
    if (busy() || !model_->hasMoreRows()) return;
    startJob(Job::Fetch,
             [this, limit] { untilCancelled([this, limit] { workerView_->fetch(limit); }); });
}

void MainWindow::untilCancelled(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception&) {
        // A cancel ends the work between its steps or makes the server's call
        // fail; either way the user asked for it and is told so.
        if (!session_->runControl().cancelRequested()) throw;
        outcome_ = core::Outcome::cancelled;
        workerPresenter_->showMessage(core::messages::cancelled());
    }
}

void MainWindow::exportGrid() {
    if (busy()) return;
    const QObject* s = sender();
    core::ExportButton button;
    if (s == exportHtml_) {
        button = core::ExportButton::Html;
    } else if (s == exportXml_) {
        button = core::ExportButton::Xml;
    } else if (s == exportExcel_) {
        button = core::ExportButton::Excel;
    } else if (s == exportText_) {
        button = core::ExportButton::Text;
    } else {
        return;
    }
    std::optional<core::ExportFile> file;
    try {
        file = core::chooseExportFile(button, *saveDialog_);
    } catch (const std::exception& e) {
        presenter_->showError(e.what());
        return;
    }
    if (!file) return;
    // The layout of the columns is read here, on the widgets' thread.
    auto snapshot = std::make_shared<core::GridSnapshot>(
        *gridAdapter_, model_->grid(), session_->runControl(), [this](std::size_t rows) { workerView_->fetch(rows); });
    startJob(Job::Export, [this, file = *file, snapshot] {
        untilCancelled([&] {
            core::exportGridToFile(exportEnvironment_, file.kind, file.fileName, snapshot.get());
        });
    });
}

void MainWindow::cancelCommand() {
    if (busy()) session_->runControl().cancel();
}

void MainWindow::terminate(int signalNumber) {
    exitStatus_ = 128 + signalNumber;
    // Nobody may be there to close an open box or dialog: it is closed (a
    // command waiting for it goes on), and the shutdown runs in order.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog && dialog->isVisible()) dialog->reject();
    }
    close();
}

void MainWindow::startShutdown() {
    closeRequested_ = false;
    startJob(Job::Shutdown, [this] { session_->shutdown(); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (shutDown_) {
        memory_->keep(*this, *memoSql_, *memoScript_);
        event->accept();
        return;
    }
    event->ignore();
    if (job_ == Job::Shutdown) return;
    closeRequested_ = true;
    if (busy()) {
        cancelCommand();
    } else {
        startShutdown();
    }
}

}  // namespace sqlc::app
