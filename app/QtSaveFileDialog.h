// The export's save-file dialog: one for all four buttons, keeping the file
// name chosen last. The extension added to a typed name follows the file type
// chosen. The dialog itself does not ask before overwriting: the export asks
// (confirmReplace) about the file it will really write, whose extension is
// the file type's.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/SaveFileDialog.h"

namespace sqlc::app {

class QtSaveFileDialog : public core::SaveFileDialog {
  public:
    explicit QtSaveFileDialog(QWidget* parent) : parent_(parent) {}

    void setDefaultExtension(const std::string& extension) override;
    void setFilters(const std::vector<core::FileFilter>& filters) override;
    bool execute() override;
    std::string fileName() const override;
    int selectedFilter() const override { return selectedFilter_; }
    bool confirmReplace(const std::string& fileName) override;

  private:
    QWidget* parent_;
    QString defaultSuffix_;
    QStringList filters_;
    QStringList suffixes_;  // per filter, without the dot
    QString fileName_;
    int selectedFilter_ = 0;
};

}  // namespace sqlc::app
