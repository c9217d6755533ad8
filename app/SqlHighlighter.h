// Colours SQL in an editor: keywords, literals, quoted names, numbers and
// comments, with the script lexer's rules (script/SqlLexer.h). The colours
// suit the editor's palette, light or dark.
#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <array>
#include <optional>

class QPlainTextEdit;

namespace sqlc::app {

class SqlHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
  public:
    // Colours the editor's document; the editor's palette chooses the colours.
    explicit SqlHighlighter(QPlainTextEdit* editor);

    // Picks the colours for a light or dark text background and recolours.
    void usePalette(const QPalette& palette);

  protected:
    void highlightBlock(const QString& text) override;

  private:
    std::array<QTextCharFormat, 5> formats_;  // by script::SqlPieceKind
    std::optional<bool> dark_;                // the colours chosen: for a dark background
};

}  // namespace sqlc::app
