// A one-line edit for a database file name with a browse button that opens a
// file-open dialog titled "Gözat" with the data file filter first and an
// "all files" filter for a database with another extension. A file dropped
// on it (from a file manager) puts its path into the edit. The databases used
// last are offered as it is typed into, and all of them by its list button,
// the Down key or Alt+Down.
#pragma once

#include <QLineEdit>

class QCompleter;
class QStringListModel;

namespace sqlc::app {

class FileNameEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit FileNameEdit(QWidget* parent = nullptr);

    // "Veri Dosyaları (*.fdb *.gdb)", "Tüm Dosyalar (*)"
    static QStringList browseFilters();
    QAction* browseAction() const { return browse_; }
    QAction* recentAction() const { return recentAction_; }

    // The databases used last, most recent first.
    void setRecentPaths(const QStringList& paths);
    QStringList recentPaths() const;
    // Shows the whole list under the edit (nothing when it is empty).
    void showRecentPaths();

  public slots:
    // Starts in the folder of the path in the edit when that folder exists,
    // with the path preselected; a chosen file's full path goes into the edit.
    void browse();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QAction* browse_;
    QAction* recentAction_;
    QCompleter* completer_;
    QStringListModel* recent_;
};

}  // namespace sqlc::app
