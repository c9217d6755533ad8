// The export's save-file dialog: one for all four buttons, keeping the file
// name chosen last, no question before overwriting an existing file.
#pragma once

#include <QString>
#include <QWidget>

#include "core/SaveFileDialog.h"

namespace sqlc::app {

class QtSaveFileDialog : public core::SaveFileDialog {
  public:
    explicit QtSaveFileDialog(QWidget* parent) : parent_(parent) {}

    void setDefaultExtension(const std::string& extension) override;
    void setFilter(const std::string& description, const std::string& pattern) override;
    bool execute() override;
    std::string fileName() const override;

  private:
    QWidget* parent_;
    QString defaultSuffix_;
    QString filter_;
    QString fileName_;
};

}  // namespace sqlc::app
