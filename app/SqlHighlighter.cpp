// The SQL colours: the lexer's pieces in UTF-8 bytes become the line's
// UTF-16 positions.
#include "app/SqlHighlighter.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <vector>

#include "script/SqlLexer.h"

namespace sqlc::app {

namespace {

using script::SqlPieceKind;

// The weight is set only for bold, while italic is always written.
QTextCharFormat colourFormat(const QColor& colour, bool bold = false, bool italic = false) {
    QTextCharFormat f;
    f.setForeground(colour);
    if (bold) f.setFontWeight(QFont::Bold);
    f.setFontItalic(italic);
    return f;
}

// The UTF-16 position of each byte offset of the line's UTF-8 text (and of
// its end).
std::vector<int> utf16Positions(const QByteArray& utf8) {
    // Example: "aé😀" has 1 + 2 + 4 bytes and gives 0, 1, 2, 2, 4, 4, 4 and the end 4. A
    // continuation byte gets the position after its character, so pieces should begin and end on
    // whole characters.
    std::vector<int> positions(static_cast<size_t>(utf8.size()) + 1);
    int unit = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        positions[static_cast<size_t>(i)] = unit;
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // A lead byte starts a character: one UTF-16 unit, two for four bytes.
        if ((byte & 0xC0) != 0x80) unit += byte >= 0xF0 ? 2 : 1;
    }
    // The extra entry lets a piece that reaches the end of the line look up its end.
    positions.back() = unit;
    return positions;
}

}  // namespace

SqlHighlighter::SqlHighlighter(QPlainTextEdit* editor) : QSyntaxHighlighter(editor->document()) {
    setObjectName(editor->objectName() + "Highlighter");
    usePalette(editor->palette());
}

void SqlHighlighter::usePalette(const QPalette& palette) {
    const bool dark = palette.color(QPalette::Base).lightness() < 128;
    // dark_ is empty at first and equals neither value, so the constructor's call always fills the
    // formats. Later calls recolour only when light and dark swap.
    if (dark_ == dark) return;
    dark_ = dark;
    auto at = [this](SqlPieceKind kind) -> QTextCharFormat& {
        return formats_[static_cast<size_t>(kind)];
    };
    at(SqlPieceKind::keyword) =
        colourFormat(dark ? QColor(0x82, 0xAA, 0xFF) : QColor(0x00, 0x00, 0xA0), true);
    at(SqlPieceKind::string) =
        colourFormat(dark ? QColor(0xC3, 0xE8, 0x8D) : QColor(0xA0, 0x10, 0x10));
    at(SqlPieceKind::quotedName) =
        colourFormat(dark ? QColor(0xF7, 0x8C, 0x6C) : QColor(0x80, 0x00, 0x80));
    at(SqlPieceKind::number) =
        colourFormat(dark ? QColor(0xF7, 0x8C, 0xC0) : QColor(0x00, 0x80, 0x80));
    at(SqlPieceKind::comment) =
        colourFormat(dark ? QColor(0x90, 0x98, 0xA8) : QColor(0x60, 0x70, 0x60), false, true);
    // Text already coloured keeps its old formats until highlightBlock runs on it again.
    rehighlight();
}

// Lines depend on each other through the block state: the lexer starts from the state the previous
// line left.
void SqlHighlighter::highlightBlock(const QString& text) {
    script::SqlLineState state = script::SqlLineState::fromInt(previousBlockState());
    const QByteArray utf8 = text.toUtf8();
    const auto pieces = script::lexSqlLine(
        std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), state);
    if (!pieces.empty()) {
        const std::vector<int> at = utf16Positions(utf8);
        for (const script::SqlPiece& piece : pieces) {
            const int begin = at[piece.begin];
            setFormat(begin, at[piece.begin + piece.length] - begin,
                      formats_[static_cast<size_t>(piece.kind)]);
        }
    }
    // Set for lines without pieces too, or the state would be lost at an empty line. When the
    // value changes, Qt goes on to highlight the next line.
    setCurrentBlockState(state.toInt());
}

}  // namespace sqlc::app
