// What the SQL page runs when its text holds several statements: the
// selection, or the statement under the cursor. The statements are found by
// the script parser (quotes, comments, q'{...}' literals, SET TERM), never by
// looking for semicolons.
#pragma once

#include <cstddef>
#include <string>

namespace sqlc::core {

struct SqlChoice {
    enum class Kind {
        whole,      // the text is one statement (or none): it runs as it is
        statement,  // the statement under the cursor
        selection,  // the selected part of one statement
        tooMany,    // the selection covers several statements: nothing runs
    };
    Kind kind = Kind::whole;
    // What runs. A part is preceded by as many line breaks and spaces as lie
    // before it in the page, so that the server's "line 5, column 3" is the
    // page's place; `begin` and `end` are the part's bytes in the page.
    std::string text;
    size_t begin = 0;
    size_t end = 0;
    int line = 1;  // the page's line (from 1) on which the part begins
    // Statements in the page (for tooMany: in the selection).
    int statements = 0;
};

// The part of the page's text (UTF-8) to run. `selectionBegin` and
// `selectionEnd` (equal: no selection) and `cursor` are byte offsets in it.
// One statement (with no SET TERM) runs as the whole text, as always; with
// several, a selection within one statement runs as selected, a selection
// over several is refused, and without a selection the statement the cursor
// is in or after runs (the first when the cursor is before all of them).
SqlChoice chooseSqlToRun(const std::string& text, size_t selectionBegin, size_t selectionEnd,
                         size_t cursor);

}  // namespace sqlc::core
