// Editor positions (UTF-16) become offsets of the editor's UTF-8 text.
#include "app/SqlPart.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include "app/QtText.h"

namespace sqlc::app {

core::SqlChoice sqlToRun(const QPlainTextEdit& editor) {
    const QString text = editor.toPlainText();
    const QTextCursor cursor = editor.textCursor();
    const auto offset = [&text](int position) {
        return static_cast<size_t>(text.left(position).toUtf8().size());
    };
    return core::chooseSqlToRun(toUtf8(text), offset(cursor.selectionStart()),
                                offset(cursor.selectionEnd()), offset(cursor.position()));
}

}  // namespace sqlc::app
