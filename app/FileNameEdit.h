// A one-line edit for a database file name with a browse button that opens a
// file-open dialog titled "Gözat" with the data file filter first and an
// "all files" filter for a database with another extension. A file dropped
// on it (from a file manager) puts its path into the edit.
#pragma once

#include <QLineEdit>

namespace sqlc::app {

class FileNameEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit FileNameEdit(QWidget* parent = nullptr);

    // "Veri Dosyaları (*.fdb *.gdb)", "Tüm Dosyalar (*)"
    static QStringList browseFilters();
    QAction* browseAction() const { return browse_; }

  public slots:
    // Starts in the folder of the path in the edit when that folder exists,
    // with the path preselected; a chosen file's full path goes into the edit.
    void browse();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QAction* browse_;
};

}  // namespace sqlc::app
