// Restoring and keeping the window's memory.
#include "app/WindowMemory.h"

#include <QByteArray>
#include <QStringList>
#include <QWidget>
#include <iostream>

#include "app/CodeEditor.h"
#include "app/FileNameEdit.h"
#include "app/QtText.h"

namespace sqlc::app {

namespace {
QStringList listOf(const std::vector<std::string>& paths) {
    QStringList list;
    for (const std::string& path : paths) list << fromUtf8(path);
    return list;
}

void restoreEditor(CodeEditor& editor, const std::string& text, int zoom) {
    editor.setZoomSteps(zoom);
    if (text.empty()) return;
    editor.setPlainText(fromUtf8(text));
    // The text is in no file: opening one asks before it is replaced.
    editor.document()->setModified(true);
}
}  // namespace

WindowMemory::WindowMemory(std::string path) : path_(std::move(path)) {}

void WindowMemory::restore(QWidget& window, FileNameEdit& databases, CodeEditor& sql,
                           CodeEditor& script) {
    std::string problem;
    work_ = core::WorkMemory::load(path_, &problem);
    if (!problem.empty()) std::cerr << "sqlcalistir: " << problem << std::endl;
    databases.setRecentPaths(listOf(work_.databases));
    if (!work_.windowGeometry.empty())
        window.restoreGeometry(
            QByteArray::fromBase64(QByteArray::fromStdString(work_.windowGeometry)));
    restoreEditor(sql, work_.sqlText, work_.sqlZoom);
    restoreEditor(script, work_.scriptText, work_.scriptZoom);
}

void WindowMemory::databaseUsed(const QString& path, FileNameEdit& databases) {
    const std::vector<std::string> before = work_.databases;
    core::WorkMemory::rememberDatabase(work_.databases, toUtf8(path));
    if (work_.databases == before) return;
    databases.setRecentPaths(listOf(work_.databases));
    // At once, so that a run that ends badly keeps the list all the same.
    save();
}

void WindowMemory::keep(const QWidget& window, const CodeEditor& sql, const CodeEditor& script) {
    work_.windowGeometry = window.saveGeometry().toBase64().toStdString();
    work_.sqlText = toUtf8(sql.toPlainText());
    work_.scriptText = toUtf8(script.toPlainText());
    work_.sqlZoom = sql.zoomSteps();
    work_.scriptZoom = script.zoomSteps();
    save();
}

void WindowMemory::save() {
    try {
        core::WorkMemory::save(path_, work_);
    } catch (const std::exception& e) {
        // The work itself is done; only its memory is lost, which is told.
        std::cerr << "sqlcalistir: " << e.what() << std::endl;
    }
}

}  // namespace sqlc::app
