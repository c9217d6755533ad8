// Statements of the SQL page found by the script parser, and the one to run.
#include "core/SqlChoice.h"

#include <algorithm>
#include <vector>

#include "script/ScriptParser.h"

namespace sqlc::core {

namespace {

struct Range {
    size_t begin = 0;
    size_t end = 0;
};

// The offset of each line's start, lines cut as the parser cuts them (CR LF,
// LF or CR).
std::vector<size_t> lineStarts(const std::string& text) {
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\n' || text[i] == '\r') starts.push_back(i + 1);
    }
    return starts;
}

struct Found {
    std::vector<Range> statements;  // what the server runs
    bool setsTerminator = false;    // a SET TERM is among them
};

Found findStatements(const std::string& text) {
    const std::vector<size_t> starts = lineStarts(text);
    const auto offset = [&](const script::ScriptPosition& p) {
        if (p.line < 0 || static_cast<size_t>(p.line) >= starts.size()) return text.size();
        return std::min(text.size(), starts[static_cast<size_t>(p.line)] +
                                         static_cast<size_t>(std::max(0, p.column)));
    };
    Found found;
    script::ScriptParser parser;
    parser.setReadsInputFiles(false);
    parser.setScriptText(text);
    while (const script::ScriptStatement* statement = parser.next()) {
        if (!statement->invalid() && statement->kind == script::ParseKind::stmtTERM) {
            found.setsTerminator = true;
            continue;
        }
        // An invalid statement (an unclosed quote) is a statement all the
        // same: the server tells what is wrong with it.
        const Range range{offset(statement->span.begin), offset(statement->span.end)};
        if (range.end > range.begin) found.statements.push_back(range);
    }
    return found;
}

// The part [begin, end) of the text, preceded by the line breaks and spaces
// that put it at its place in the page.
SqlChoice partOf(const std::string& text, SqlChoice::Kind kind, size_t begin, size_t end,
                 int statements) {
    SqlChoice choice;
    choice.kind = kind;
    choice.begin = begin;
    choice.end = end;
    choice.statements = statements;
    const std::vector<size_t> starts = lineStarts(text.substr(0, begin));
    const size_t lineStart = starts.back();
    choice.line = static_cast<int>(starts.size());
    // Columns count characters: one space for each character, not byte.
    size_t columns = 0;
    for (size_t i = lineStart; i < begin; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++columns;
    choice.text.assign(starts.size() - 1, '\n');
    choice.text.append(columns, ' ');
    choice.text.append(text, begin, end - begin);
    return choice;
}

}  // namespace

SqlChoice chooseSqlToRun(const std::string& text, size_t selectionBegin, size_t selectionEnd,
                         size_t cursor) {
    const Found found = findStatements(text);
    const std::vector<Range>& all = found.statements;
    const int count = static_cast<int>(all.size());
    if (selectionEnd < selectionBegin) std::swap(selectionBegin, selectionEnd);
    if (count <= 1 && !found.setsTerminator) {
        SqlChoice whole;
        whole.text = text;
        whole.end = text.size();
        whole.statements = count;
        return whole;
    }
    if (selectionBegin < selectionEnd) {
        std::vector<Range> touched;
        for (const Range& r : all)
            if (r.begin < selectionEnd && selectionBegin < r.end) touched.push_back(r);
        if (touched.size() == 1) {
            return partOf(text, SqlChoice::Kind::selection,
                          std::max(selectionBegin, touched[0].begin),
                          std::min(selectionEnd, touched[0].end), count);
        }
        if (touched.size() > 1) {
            SqlChoice refused;
            refused.kind = SqlChoice::Kind::tooMany;
            refused.statements = static_cast<int>(touched.size());
            return refused;
        }
        // A selection of blanks or comments alone: the cursor decides.
    }
    if (all.empty()) {
        // Nothing but SET TERM: the server says what is wrong with it.
        SqlChoice whole;
        whole.text = text;
        whole.end = text.size();
        return whole;
    }
    const Range* chosen = &all.front();
    for (const Range& r : all) {
        if (r.begin > cursor) break;
        // The statement the cursor is in, or the last one before it.
        chosen = &r;
    }
    return partOf(text, SqlChoice::Kind::statement, chosen->begin, chosen->end, count);
}

}  // namespace sqlc::core
