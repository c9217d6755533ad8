// Builds Form1 and wires its buttons to the commands.
#include "app/MainWindow.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ButtonPictures.h"
#include "app/CheckBoxDelegate.h"
#include "app/FileNameEdit.h"
#include "app/GridViewAdapter.h"
#include "app/Panel.h"
#include "app/QtMessagePresenter.h"
#include "app/QtSaveFileDialog.h"
#include "app/QtText.h"
#include "app/ResultModel.h"
#include "core/ExportCommand.h"
#include "core/RunCommand.h"
#include "core/ScriptCommand.h"

namespace sqlc::app {

namespace {

// The area inside the window's 5-pixel border.
constexpr int kBorder = 5;
constexpr int kInnerWidth = MainWindow::kClientWidth - 2 * kBorder;  // 487

core::LocaleTexts systemLocaleTexts() {
    const QLocale locale = QLocale::system();
    core::LocaleTexts texts;
    texts.decimalSeparator = toCp1254(locale.decimalPoint());
    texts.thousandsSeparator = toCp1254(locale.groupSeparator());
    texts.amText = toCp1254(locale.amText());
    texts.pmText = toCp1254(locale.pmText());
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

QPlainTextEdit* makeMemo(const char* name) {
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(name);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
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

}  // namespace

MainWindow::MainWindow(std::unique_ptr<core::MessagePresenter> presenter,
                       std::unique_ptr<core::SaveFileDialog> saveDialog, QWidget* parent)
    : QWidget(parent),
      session_(std::make_unique<core::Session>()),
      presenter_(std::move(presenter)),
      saveDialog_(std::move(saveDialog)) {
    if (!presenter_) presenter_ = std::make_unique<QtMessagePresenter>();
    if (!saveDialog_) saveDialog_ = std::make_unique<QtSaveFileDialog>(this);
    setObjectName("Form1");
    setWindowTitle(QString::fromUtf8("ZEM.k Veltora - SQL Çalıştırma Programı"));
    // Where Tahoma is missing, a face of similar width keeps the layout's texts in place.
    QFont::insertSubstitutions(
        "Tahoma", {"Nimbus Sans", "Liberation Sans", "Arial", "DejaVu Sans Condensed"});
    setFont(QFont("Tahoma", 8));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    buildWidgets();
    setTabOrder();
    resize(kClientWidth, kClientHeight);
    setMinimumSize(kClientWidth, kClientHeight);
    centreOnScreen();
}

MainWindow::~MainWindow() {
    // The grid's model goes before the query whose close hook it holds.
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

    memoSql_ = makeMemo("memoSQL");
    auto* panel4 = new Panel("Panel4", QSize(kInnerWidth, 40), nullptr);
    btnExecSql_ =
        makeButton("btnExecSQL", QString::fromUtf8("SQL Çalıştır"), ButtonPictures::runSql());
    panel4->place(btnExecSql_, 4, 8, 143, 25);
    pageControl1_->addTab(makePage("TabSheet1", memoSql_, panel4), "SQL");

    grid1_ = new QTableView;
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
    model_ = new ResultModel(session_->fQuery(), core::DisplayFormat(systemLocaleTexts()),
                             [this](const std::string& name) { return isComponentName(name); });
    grid1_->setModel(model_);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        for (size_t i = 0; i < model_->columns().size(); ++i)
            grid1_->setColumnHidden(static_cast<int>(i), !model_->columns()[i].visible);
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

    memoScript_ = makeMemo("memoScript");
    auto* panel5 = new Panel("Panel5", QSize(kInnerWidth, 40), nullptr);
    btnExecScript_ = makeButton("btnExecScript", QString::fromUtf8("Script Çalıştır"),
                                ButtonPictures::runScript());
    panel5->place(btnExecScript_, 4, 8, 143, 25);
    pageControl1_->addTab(makePage("TabSheet3", memoScript_, panel5), "Script");
    pageControl1_->setCurrentIndex(0);
    outer->addWidget(pageControl1_, 1);

    // Panel1: the exit button in the bottom-right corner.
    auto* panel1 = new Panel("Panel1", QSize(kInnerWidth, 33), this);
    panel1->setFixedHeight(33);
    button2_ = makeButton("Button2", QString::fromUtf8("Çıkış"), QIcon());
    panel1->place(button2_, 344, 8, 143, 25);
    panel1->anchorBottomRight(button2_);
    outer->addWidget(panel1);

    connect(btnExecSql_, &QPushButton::clicked, this, &MainWindow::execSqlScript);
    connect(btnExecScript_, &QPushButton::clicked, this, &MainWindow::execSqlScript);
    for (QPushButton* b : {exportHtml_, exportXml_, exportExcel_, exportText_})
        connect(b, &QPushButton::clicked, this, &MainWindow::exportGrid);
    connect(button2_, &QPushButton::clicked, this, &QWidget::close);
}

void MainWindow::setTabOrder() {
    // Panel1, Panel2, PageControl1; on the result page the buttons go XML,
    // HTML, TEXT, EXCEL; on the script page the button comes before the editor.
    const QList<QWidget*> chain{button2_,    filenameEdit1_, pageControl1_,  memoSql_,
                                btnExecSql_, grid1_,         exportXml_,     exportHtml_,
                                exportText_, exportExcel_,   btnExecScript_, memoScript_};
    for (int i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void MainWindow::centreOnScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(available.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }
}

bool MainWindow::isComponentName(const std::string& name) const {
    const QString wanted = fromCp1254(name);
    for (const QObject* o : findChildren<QObject*>())
        if (o->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return true;
    return objectName().compare(wanted, Qt::CaseInsensitive) == 0;
}

void MainWindow::guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        presenter_->showError(e.what());
    } catch (...) {
        presenter_->showError("Unknown error");
    }
}

void MainWindow::execSqlScript() {
    const core::CommandSource source = sender() == btnExecScript_
                                           ? core::CommandSource::ScriptButton
                                           : core::CommandSource::SqlButton;
    core::CommandInputs inputs;
    inputs.typedPath = toCp1254(filenameEdit1_->text());
    inputs.sqlText = toCp1254(memoSql_->toPlainText());
    inputs.scriptText =
        common::fromUtf16ToCp1254(memoScript_->toPlainText().toStdU16String(), inputs.scriptLost);
    guarded(
        [&] { core::RunCommand(*session_, *model_, *presenter_).execSqlScript(source, inputs); });
    if (source == core::CommandSource::ScriptButton) selectFailedStatement(inputs.scriptText);
}

void MainWindow::selectFailedStatement(const std::string& scriptText) {
    const auto& failed = session_->fScript().failedStatement();
    if (!failed) return;
    // One character of the code page 1254 text is one UTF-16 unit of the editor.
    const auto [first, last] = core::ScriptCommand::rangeIn(scriptText, *failed);
    QTextCursor cursor(memoScript_->document());
    cursor.setPosition(static_cast<int>(first));
    cursor.setPosition(static_cast<int>(last), QTextCursor::KeepAnchor);
    memoScript_->setTextCursor(cursor);
    memoScript_->ensureCursorVisible();
}

void MainWindow::exportGrid() {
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
    guarded([&] { core::exportGrid(button, *saveDialog_, gridAdapter_.get()); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    try {
        session_->shutdown();
        event->accept();
    } catch (const std::exception& e) {
        presenter_->showError(e.what());
        event->ignore();
    }
}

}  // namespace sqlc::app
