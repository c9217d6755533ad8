// The export's save-file dialog: one for all four buttons, keeping the file
// name chosen last, no question before overwriting an existing file. The
// extension added to a typed name follows the file type chosen.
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

  private:
    QWidget* parent_;
    QString defaultSuffix_;
    QStringList filters_;
    QStringList suffixes_;  // per filter, without the dot
    QString fileName_;
    int selectedFilter_ = 0;
};

}  // namespace sqlc::app
