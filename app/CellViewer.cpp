// Text, hexadecimal and picture pages of one cell.
#include "app/CellViewer.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/QtText.h"
#include "common/CodePage.h"
#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>

namespace sqlc::app {

namespace {

// The page is made without a parent; addTab hands it to the tab widget, which then owns it.
QPlainTextEdit* makeTextPage(const char* name) {
    auto* edit = new QPlainTextEdit;
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return edit;
}

// The cell's bytes: a text's UTF-8, a blob's own bytes; nullopt for values
// that are neither (numbers, dates), which the text page shows as the grid does.
std::optional<std::string> bytesOf(const common::Value& value) {
    switch (value.kind()) {
        case common::Value::Kind::Text8:
            return value.asText8();
        case common::Value::Kind::Text16:
            // Converted so that the byte count, the UTF-8 check and the hexadecimal page all work
            // on the same form as for an 8-bit text.
            return common::utf16ToUtf8(value.asText16());
        case common::Value::Kind::Bytes:
            return value.get<common::Bytes>().data;
        default:
            return std::nullopt;
    }
}

}  // namespace

CellViewer::CellViewer(QWidget* parent) : QDialog(parent) {
    setObjectName("CellViewer");
    // The grid stays usable while the box is open, and showValue can fill the same box again for
    // another cell.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    sizeLine_ = new QLabel;
    sizeLine_->setObjectName("CellViewerSize");
    layout->addWidget(sizeLine_);
    pages_ = new QTabWidget;
    pages_->setObjectName("CellViewerPages");
    text_ = makeTextPage("CellViewerText");
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    hex_ = makeTextPage("CellViewerHex");
    hex_->setLineWrapMode(QPlainTextEdit::NoWrap);
    picture_ = new QLabel;
    picture_->setObjectName("CellViewerPicture");
    picture_->setAlignment(Qt::AlignCenter);
    auto* scroll = new QScrollArea;
    scroll->setWidget(picture_);
    // Lets the label grow to the visible area, so that a small picture is centred; a larger one
    // keeps its size and gets scroll bars.
    scroll->setWidgetResizable(true);
    pages_->addTab(text_, "Metin");
    pages_->addTab(hex_, QString::fromUtf8("Onaltılık"));
    pages_->addTab(scroll, "Resim");
    layout->addWidget(pages_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText("Kapat");
    // The Close button has the reject role, so its click arrives as rejected, not as accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(600, 420);
}

// Each line holds the offset, sixteen three-character cells with an extra space after the eighth,
// and the printable form between bars. The limit shortens only what is printed; the closing notice
// still gives the full size.
QString CellViewer::hexDump(const std::string& bytes, std::size_t limit) {
    static const char* digits = "0123456789ABCDEF";
    const std::size_t shown = std::min(bytes.size(), limit);
    std::string out;
    // A full line takes 79 characters: 10 for the offset, 49 for the cells, 20 for the printable
    // part with its bars and line break. The added 80 cover a last, partly filled line.
    out.reserve(shown / 16 * 80 + 80);
    for (std::size_t line = 0; line < shown; line += 16) {
        char offset[24];
        // The offset has eight digits at least and sixteen for the largest 64-bit value; with two
        // spaces and the closing zero that is 19 of the 24 characters.
        std::snprintf(offset, sizeof offset, "%08zX  ", line);
        out += offset;
        std::string printable;
        for (std::size_t i = 0; i < 16; ++i) {
            if (i == 8) out += ' ';
            if (line + i < shown) {
                // Without the cast a byte from 0x80 up could be negative, and the shift below
                // would index before the digits. As unsigned, 0xC5 gives 12 and 5, printed as C5.
                const auto c = static_cast<unsigned char>(bytes[line + i]);
                out += digits[c >> 4];
                out += digits[c & 15];
                out += ' ';
                printable += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '.';
            } else {
                // Fills the place of a missing byte, so that the bar of a short last line stands
                // under those above it.
                out += "   ";
            }
        }
        out += " |" + printable + "|\n";
    }
    // Only ASCII characters were put into out, so Latin-1 reads it exactly; the notice with
    // Turkish letters is added to the QString afterwards.
    QString dump = QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
    if (shown < bytes.size())
        dump += QString::fromUtf8("… ilk %1 bayt gösteriliyor, toplam %2 bayt\n")
                    .arg(shown)
                    .arg(bytes.size());
    return dump;
}

// Works out the value's bytes first, then whether they make a picture or a text, and fills the
// size line and the pages from those answers. Every page is set on each call, so nothing of the
// cell shown before remains.
void CellViewer::showValue(const QString& title, const common::Value& value, const QString& shown) {
    setWindowTitle(title);
    const std::optional<std::string> bytes = value.isNull() ? std::nullopt : bytesOf(value);
    QImage image;
    // The format is recognised from the bytes themselves, and the image stays null when none fits.
    // loadFromData is given an int here, hence the cap at INT_MAX.
    if (bytes && !bytes->empty())
        image.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                           static_cast<int>(std::min<std::size_t>(bytes->size(), INT_MAX)));
    const bool isPicture = !image.isNull();
    // A picture is tested first and is then no text. A zero byte is valid UTF-8 but still rules
    // text out, so such a value is shown in hexadecimal.
    const bool isText = bytes && !isPicture && common::isValidUtf8(*bytes) &&
                        bytes->find('\0') == std::string::npos;
    if (value.isNull()) {
        sizeLine_->setText("NULL");
    } else if (bytes) {
        QString line = QString::fromUtf8("%1 bayt").arg(bytes->size());
        if (isText) {
            // Characters, not UTF-8 bytes: those that begin one.
            const auto characters = std::count_if(bytes->begin(), bytes->end(), [](char c) {
                // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "ş" is C5 9F,
                // where C5 & C0 is C0 and counts, 9F & C0 is 80 and does not, so two bytes make
                // one character.
                return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            });
            line = QString::fromUtf8("%1 karakter · ").arg(characters) + line;
        }
        if (isPicture)
            line += QString::fromUtf8(" · resim %1 × %2").arg(image.width()).arg(image.height());
        sizeLine_->setText(line);
    } else {
        sizeLine_->setText({});
    }
    if (!bytes) {
        text_->setPlainText(value.isNull() ? QString() : shown);
    } else if (isText) {
        text_->setPlainText(fromUtf8(*bytes));
    } else {
        text_->setPlainText(QString::fromUtf8("(metin değil: bu bayt dizisi UTF-8 metin olarak okunamıyor)"));
    }
    hex_->setPlainText(bytes ? hexDump(*bytes) : QString());
    if (isPicture) {
        picture_->setPixmap(QPixmap::fromImage(image));
    } else {
        picture_->setPixmap({});
        // A label shows either a pixmap or a text, whichever was set last, so the text has to
        // follow the pixmap's removal.
        picture_->setText(QString::fromUtf8("(resim değil)"));
    }
    // The page numbers follow the order of the addTab calls in the constructor: 0 text, 1
    // hexadecimal, 2 picture.
    pages_->setTabEnabled(1, bytes.has_value());
    pages_->setTabEnabled(2, isPicture);
    // A picture opens page 2; NULL, numbers, dates and readable text open page 0; other bytes open
    // page 1. The page chosen is thus always an enabled one, whatever the last cell left open.
    pages_->setCurrentIndex(isPicture ? 2 : (!bytes || isText) ? 0 : 1);
    show();
    // show() does nothing for a box that is already open, perhaps behind the window, so it is also
    // brought to the front.
    raise();
    activateWindow();
}

}  // namespace sqlc::app
