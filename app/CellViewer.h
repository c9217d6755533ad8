// The box that shows one cell of the result grid whole: a long text, or a
// blob as text, in hexadecimal and as a picture when it is one (PNG, JPEG,
// GIF, BMP…). It opens on the picture when the bytes make one, else on the
// text or, for bytes that are no text, on the hexadecimal form.
#pragma once

#include <QDialog>
#include <string>

#include "common/Value.h"

class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace sqlc::app {

class CellViewer : public QDialog {
    Q_OBJECT
  public:
    explicit CellViewer(QWidget* parent);

    // Shows the value; `title` names the cell ("AD · satır 3") and `shown` is
    // what the grid's cell shows for it.
    void showValue(const QString& title, const common::Value& value, const QString& shown);

    // Bytes shown in hexadecimal at most; a longer value says where it stops.
    static constexpr std::size_t kHexLimit = 1 << 20;
    // "00000010  47 49 46 38 39 61 01 00  01 00 80 00 00 00 00 00  |GIF89a..........|"
    static QString hexDump(const std::string& bytes, std::size_t limit = kHexLimit);

  private:
    QTabWidget* pages_;
    QPlainTextEdit* text_;
    QPlainTextEdit* hex_;
    QLabel* picture_;
    QLabel* sizeLine_;
};

}  // namespace sqlc::app
