// The questions an editor asks about its files: which file to open, under
// which name to save, and what to do with changes not saved. The window asks
// with Turkish dialogs; tests answer by themselves.
#pragma once

#include <QString>

class QWidget;

namespace sqlc::app {

class EditorDialogs {
  public:
    enum class Unsaved { save, discard, cancel };

    virtual ~EditorDialogs() = default;
    // An existing file to open, starting at `start`; empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& start) = 0;
    // A name to save under (asking before an existing file is replaced);
    // empty when cancelled.
    virtual QString saveFileName(QWidget* parent, const QString& start) = 0;
    // The editor's changes would be lost (`fileName` empty: text of no file).
    virtual Unsaved askUnsaved(QWidget* parent, const QString& fileName) = 0;
};

// The dialogs themselves: "SQL Dosyası Aç", "SQL Dosyası Kaydet" with the
// .sql filter first, and a box with "Kaydet", "Kaydetme" and "Vazgeç".
class QtEditorDialogs : public EditorDialogs {
  public:
    // "SQL Dosyaları (*.sql)", "Metin Dosyaları (*.txt)", "Tüm Dosyalar (*)"
    static QStringList filters();
    QString openFileName(QWidget* parent, const QString& start) override;
    QString saveFileName(QWidget* parent, const QString& start) override;
    Unsaved askUnsaved(QWidget* parent, const QString& fileName) override;
};

}  // namespace sqlc::app
