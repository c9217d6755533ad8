// Statement reader of the script subsystem. The unread text lives in one
// buffer that is consumed by moving an offset, so every character is scanned
// once however long the script, its lines or its statements are.
#include "script/ScriptParser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "common/CodePage.h"
#include "common/TextUtil.h"
#include "db/StatementText.h"
#include "script/RegularFile.h"
#include "script/ScriptError.h"
#include "script/TextLines.h"

namespace sqlc::script {

using common::equalsIgnoreCase;
using common::isBlank;
using common::trim;

namespace {

bool isSpace(char c) { return static_cast<unsigned char>(c) <= 32; }

// Characters that can change the scan state outside quotes and comments.
constexpr auto kStructural = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {'\0', '\t', '\n', '\r', ' ', '(', ')', '"', '\'', '/', '-'}) {
        t[c] = true;
    }
    return t;
}();

// trim() without the call: codes up to 32 off both ends.
std::string_view trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

}  // namespace

ScriptParser::ScriptParser() = default;

const char* parseKindName(ParseKind kind) {
    switch (kind) {
        case ParseKind::stmtDDL:
            return "DDL";
        case ParseKind::stmtDML:
            return "DML";
        case ParseKind::stmtSET:
            return "SET";
        case ParseKind::stmtCONNECT:
            return "CONNECT";
        case ParseKind::stmtDrop:
            return "DROP DATABASE";
        case ParseKind::stmtCREATE:
            return "CREATE DATABASE";
        case ParseKind::stmtINPUT:
            return "INPUT";
        case ParseKind::stmtEMPTY:
            return "EMPTY";
        case ParseKind::stmtTERM:
            return "SET TERM";
        case ParseKind::stmtERR:
            return "ERROR";
        case ParseKind::stmtCOMMIT:
            return "COMMIT";
        case ParseKind::stmtROLLBACK:
            return "ROLLBACK";
        case ParseKind::stmtReconnect:
            return "RECONNECT";
        case ParseKind::stmtSkip:
            return "SKIPPED";
        case ParseKind::stmtExit:
            return "EXIT";
    }
    return "UNKNOWN";
}

void ScriptParser::setScript(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    setScriptText(std::move(text));
}

void ScriptParser::setScriptText(std::string text) {
    setScriptReader(ScriptReader::fromText(std::move(text)));
}

void ScriptParser::setScriptReader(ScriptReader reader) {
    script_ = std::move(reader);
    rewind();
}

void ScriptParser::setTerminator(const std::string& value) {
    if (value.empty()) return;
    terminator_ = value;
}

void ScriptParser::rewind() {
    script_.rewind();
    validUtf8_ = script_.validUtf8();
    scriptLine_ = 0;
    inputs_.clear();
    sourceInfo_.clear();
    sourceInfo_.push_back(SourceInfo{});
    marks_.clear();
    clearWork();
    bufferBase_ = 0;
    exitRequested_ = false;
}

const std::string& ScriptStatement::keyword(size_t index) const {
    static const std::string none;
    if (index >= tokens.size()) return none;
    while (keywords_.size() <= index) keywords_.push_back(common::upper(tokens[keywords_.size()]));
    return keywords_[index];
}

void ScriptParser::report(ParseKind kind) {
    st_.kind = kind;
    reported_ = true;
}

void ScriptParser::reportError(const std::string& error) {
    st_.error = error.empty() ? std::string("Invalid statement") : error;
    reported_ = true;
}

void ScriptParser::reportErrorAtSpan(const std::string& error) {
    statementStartLine_ = st_.span.begin.line;
    reportError(error);
}

bool ScriptParser::linesLeft() {
    if (!script_.atEnd()) return true;
    for (InputSource& in : inputs_) {
        if (!in.lines.atEnd()) return true;
    }
    return false;
}

const ScriptStatement* ScriptParser::next() {
    while (!exitRequested_ && (!isBlank(workText()) || linesLeft())) {
        reported_ = false;
        readNextStatement();
        if (!reported_) actOnStatement(classifyStatement());
        if (reported_) return &st_;
    }
    return nullptr;
}

// ---- work buffer -----------------------------------------------------------

void ScriptParser::appendToWork(std::string_view line, int source, int lineIndex) {
    if (workPos_ > 0 && workPos_ * 2 >= workText_.size()) {
        workText_.erase(0, workPos_);
        bufferBase_ += workPos_;
        workPos_ = 0;
    }
    marks_.push_back({absolute(workText_.size()), source, lineIndex});
    workText_ += '\n';
    workText_.append(line);
}

void ScriptParser::consumeWork(size_t count) {
    workPos_ += count;
    if (workPos_ >= workText_.size()) clearWork();
}

void ScriptParser::clearWork() {
    bufferBase_ += workText_.size();
    workText_.clear();
    workPos_ = 0;
}

bool ScriptParser::appendNextLine() {
    const bool fromInput = !inputs_.empty();
    ScriptReader& source = fromInput ? inputs_.back().lines : script_;
    int& index = fromInput ? inputs_.back().next : scriptLine_;
    const int sourceId = fromInput ? inputs_.back().id : 0;
    std::string_view line;
    if (!source.nextLine(line)) return false;
    // Blank lines are absorbed into one call; only the new line needs testing,
    // since the text before it was blank or the loop has already ended.
    bool blank = isBlank(workText());
    for (;;) {
        appendToWork(line, sourceId, index);
        ++index;
        if (blank && !isBlank(line)) blank = false;
        if (!blank || !source.nextLine(line)) break;
    }
    return true;
}

ScriptParser::Place ScriptParser::placeOf(std::uint64_t offset) const {
    auto it = std::upper_bound(marks_.begin(), marks_.end(), offset,
                               [](std::uint64_t o, const LineMark& m) { return o < m.offset; });
    if (it == marks_.begin()) return Place{};
    --it;
    const std::uint64_t column = offset > it->offset ? offset - it->offset - 1 : 0;
    return Place{it->source, it->line, static_cast<int>(column)};
}

ScriptPosition ScriptParser::scriptPositionOf(const Place& place, bool end) const {
    if (place.source == 0) return ScriptPosition{place.line, place.column};
    const SourceInfo& info = sourceInfo_[static_cast<size_t>(place.source)];
    return end ? info.originEnd : info.originBegin;
}

void ScriptParser::setSpan(std::uint64_t begin, std::uint64_t end) {
    const Place first = placeOf(begin);
    Place last = first;
    if (end > begin) {
        last = placeOf(end - 1);
        ++last.column;
    }
    st_.span.file = sourceInfo_[static_cast<size_t>(first.source)].name;
    st_.span.line = first.line;
    st_.span.begin = scriptPositionOf(first, false);
    st_.span.end = scriptPositionOf(last, true);
    statementStartLine_ = st_.span.begin.line;
}

// ---- reading one statement -------------------------------------------------

bool ScriptParser::skipLeadingComments() {
    for (;;) {
        const std::string_view rest = workText();
        size_t i = 0;
        while (i < rest.size() && isSpace(rest[i])) ++i;
        consumeWork(i);
        if (workText().empty()) {
            if (!appendNextLine()) return true;
            continue;
        }
        if (workText().starts_with("/*")) {
            openedAt_ = absolute(workPos_);
            // The closing "*/" is searched after the opening "/*", so "/*/"
            // opens a comment.
            size_t searchFrom = 2;
            size_t close;
            while ((close = workText().find("*/", searchFrom)) == std::string_view::npos) {
                // Only the newly added text (and the character before it) can
                // complete the first "*/".
                searchFrom = std::max<size_t>(2, workText().size() - 1);
                if (!appendNextLine()) return false;
            }
            consumeWork(close + 2);
            continue;
        }
        if (workText().starts_with("--")) {
            // A line comment runs to the end of its line, which is the next
            // line break of the buffer or its end.
            const size_t lineEnd = workText().find('\n');
            consumeWork(lineEnd == std::string_view::npos ? workText().size() : lineEnd);
            continue;
        }
        return true;
    }
}

void ScriptParser::readNextStatement() {
    procedureMode_ = false;
    blockDepth_ = 0;
    st_.tokens.clear();
    st_.keywords_.clear();
    st_.text.clear();
    st_.error.clear();
    st_.lostCharacter = false;
    st_.kind = ParseKind::stmtERR;
    if (isBlank(workText())) {
        // A finished INPUT file gives way to the file or script that named it.
        while (!inputs_.empty() && inputs_.back().lines.atEnd()) inputs_.pop_back();
        appendNextLine();
    }
    if (!skipLeadingComments()) {
        // The unclosed comment is dropped, so the run can go on after it.
        setSpan(openedAt_, absolute(workText_.size()));
        clearWork();
        reportErrorAtSpan("Invalid Comment");
        return;
    }
    statementBegin_ = absolute(workPos_);
    statementEnd_ = statementBegin_;
    while (marks_.size() >= 2 && marks_[1].offset <= statementBegin_) marks_.pop_front();
    setSpan(statementBegin_, statementBegin_);
    inSingleQuotes_ = false;
    inDoubleQuotes_ = false;
    inComment_ = false;
    altClose_ = 0;
    done_ = false;
    while (!done_) {
        if (workText_.size() == workPos_) {
            if (!appendNextLine()) break;
        } else {
            scanToken();
        }
    }
    setSpan(statementBegin_, statementEnd_);
    // The sources ended inside a quote or a comment: the statement is invalid.
    if (!done_) unclosedAtEnd();
}

namespace {

bool isIdentifierChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '$' || u >= 128;
}

}  // namespace

void ScriptParser::scanToken() {
    const char* buf = workText_.data();
    const size_t start = workPos_;
    const size_t end = workText_.size();
    const char* term = terminator_.data();
    const size_t termLen = terminator_.size();
    const char termFirst = term[0];
    bool inSingle = inSingleQuotes_;
    bool inDouble = inDoubleQuotes_;
    bool inComment = inComment_;
    char altClose = altClose_;
    const bool startsInComment = inComment;
    const bool procedure = procedureMode_;
    // The "*" of a closing "*/" lies at or after this index.
    size_t commentFrom = start;
    size_t p = start;
    bool endOfToken = false;
    auto skipTo = [&](char wanted) {
        const void* hit = std::memchr(buf + p, wanted, end - p);
        p = hit ? static_cast<size_t>(static_cast<const char*>(hit) - buf) : end;
    };
    while (p < end && !endOfToken) {
        if (altClose) {
            // Inside q'<...>' only the closing character followed by a quote
            // counts.
            skipTo(altClose);
            if (p == end) break;
            if (p + 1 < end && buf[p + 1] == '\'') {
                altClose = 0;
                endOfToken = true;
                p += 2;
            } else {
                ++p;
            }
            continue;
        }
        // Skip the characters that change nothing in the current state: inside
        // quotes only the closing quote counts, inside a comment only "/", and
        // elsewhere the delimiters, quotes, "/", "-" and the terminator's first
        // character.
        if (inSingle) {
            skipTo('\'');
        } else if (inDouble) {
            skipTo('"');
        } else if (inComment) {
            skipTo('/');
        } else {
            while (p < end && !kStructural[static_cast<unsigned char>(buf[p])] &&
                   buf[p] != termFirst) {
                ++p;
            }
        }
        if (p == end) break;
        const char c = buf[p];
        const bool plain = !inSingle && !inDouble && !inComment;
        if (plain && !procedure && c == termFirst && termLen <= end - p &&
            std::memcmp(buf + p, term, termLen) == 0) {
            inSingleQuotes_ = inSingle;
            inDoubleQuotes_ = inDouble;
            inComment_ = inComment;
            altClose_ = 0;
            terminatorFound(start, p);
            return;
        }
        if (plain && c == '-' && p + 1 < end && buf[p + 1] == '-') {
            if (p > start) {
                // The token before the comment ends here; the comment is read
                // as a token of its own next.
                endOfToken = true;
                break;
            }
            // A line comment: part of the statement text, never a token, and
            // neither quotes nor the terminator count inside it.
            const void* hit = std::memchr(buf + p, '\n', end - p);
            const size_t lineEnd =
                hit ? static_cast<size_t>(static_cast<const char*>(hit) - buf) : end;
            st_.text.append(buf + start, lineEnd - start);
            consumeWork(lineEnd - start);
            return;
        }
        if (c == '/') {
            if (plain && p + 1 < end && buf[p + 1] == '*') {
                inComment = true;
                commentFrom = p + 2;
                openedAt_ = absolute(p);
            } else if (inComment && p > commentFrom && buf[p - 1] == '*') {
                inComment = false;
            }
        }
        if (!inComment) {
            switch (c) {
                case '\0':
                case '\t':
                case '\n':
                case '\r':
                case ' ':
                case '(':
                case ')':
                    if (!inSingle && !inDouble) endOfToken = true;
                    break;
                case '"':
                    if (!inSingle) {
                        if (inDouble) {
                            endOfToken = true;
                        } else {
                            openedAt_ = absolute(p);
                        }
                        inDouble = !inDouble;
                    }
                    break;
                case '\'':
                    if (inDouble) break;
                    if (inSingle) {
                        endOfToken = true;
                        inSingle = false;
                        break;
                    }
                    if (p > start && (buf[p - 1] == 'q' || buf[p - 1] == 'Q') &&
                        (p - 1 == start || !isIdentifierChar(buf[p - 2])) && p + 1 < end &&
                        db::alternateQuoteClose(buf[p + 1]) != 0) {
                        altClose = db::alternateQuoteClose(buf[p + 1]);
                        openedAt_ = absolute(p - 1);
                        p += 2;
                        continue;
                    }
                    inSingle = true;
                    openedAt_ = absolute(p);
                    break;
                default:
                    break;
            }
        }
        ++p;
    }
    inSingleQuotes_ = inSingle;
    inDoubleQuotes_ = inDouble;
    inComment_ = inComment;
    altClose_ = altClose;
    endToken(start, p, startsInComment);
}

void ScriptParser::endToken(size_t start, size_t end, bool startsInComment) {
    const char* buf = workText_.data();
    const size_t size = workText_.size();
    while (end < size && isSpace(buf[end])) ++end;
    const std::string_view raw(buf + start, end - start);
    st_.text.append(raw);
    std::string_view token = trimmed(raw);
    if (!token.empty()) {
        statementEnd_ = absolute(static_cast<size_t>(token.data() - buf) + token.size());
    }
    if (!token.empty() && (token.back() == '(' || token.back() == ')')) token.remove_suffix(1);
    // Comments are no tokens, also the part of one that goes on from an
    // earlier line.
    if (!token.empty() && !startsInComment && !token.starts_with("/*")) {
        st_.tokens.emplace_back(token);
        applyProcedureRules(token);
    }
    consumeWork(end - start);
}

void ScriptParser::terminatorFound(size_t start, size_t end) {
    const std::string_view raw(workText_.data() + start, end - start);
    st_.text.append(raw);
    const std::string_view token = trimmed(raw);
    if (!token.empty()) {
        statementEnd_ =
            absolute(static_cast<size_t>(token.data() - workText_.data()) + token.size());
        st_.tokens.emplace_back(token);
    }
    consumeWork(end - start + terminator_.size());
    done_ = true;
}

bool ScriptParser::hasBodyHead() const {
    const size_t n = st_.tokens.size();
    auto is = [this, n](size_t i, std::string_view word) {
        return i < n && equalsIgnoreCase(st_.tokens[i], word);
    };
    if (is(0, "EXECUTE") && is(1, "BLOCK")) return true;
    if (!is(0, "CREATE") && !is(0, "ALTER") && !is(0, "RECREATE")) return false;
    const size_t object = is(1, "OR") && is(2, "ALTER") ? 3 : 1;
    if (!is(object, "PROCEDURE") && !is(object, "TRIGGER") && !is(object, "FUNCTION") &&
        !is(object, "PACKAGE")) {
        return false;
    }
    // An external routine has no body of statements.
    for (size_t i = object + 1; i < n; ++i) {
        if (equalsIgnoreCase(st_.tokens[i], "EXTERNAL")) return false;
    }
    return true;
}

void ScriptParser::applyProcedureRules(std::string_view token) {
    // Only the body of a routine, trigger, package or block (after its AS) is
    // read as one statement while the terminator is ";"; inside it BEGIN and
    // CASE open what END closes, and the END that closes the outermost one,
    // followed by the terminator, ends the statement.
    if (!procedureMode_) {
        if (terminator_ == ";" && token.size() == 2 && equalsIgnoreCase(token, "AS") &&
            hasBodyHead()) {
            procedureMode_ = true;
            blockDepth_ = 0;
        }
        return;
    }
    const bool endWithTerminator = token.size() == 3 + terminator_.size() &&
                                   equalsIgnoreCase(token.substr(0, 3), "END") &&
                                   token.substr(3) == terminator_;
    if (endWithTerminator) {
        st_.tokens.back().resize(3);
        st_.tokens.push_back(terminator_);
    }
    if (equalsIgnoreCase(token, "BEGIN") || equalsIgnoreCase(token, "CASE")) {
        ++blockDepth_;
    } else if (endWithTerminator || equalsIgnoreCase(token, "END")) {
        --blockDepth_;
    }
    const size_t n = st_.tokens.size();
    if (blockDepth_ <= 0 && n >= 2 && equalsIgnoreCase(st_.tokens[n - 2], "END") &&
        st_.tokens[n - 1] == terminator_) {
        procedureMode_ = false;
        done_ = true;
    }
}

bool ScriptParser::unclosedAtEnd() {
    const char* what = inComment_                     ? "Invalid Comment"
                       : inSingleQuotes_ || altClose_ ? "Unclosed string"
                       : inDoubleQuotes_              ? "Unclosed quoted name"
                                                      : nullptr;
    if (!what) return false;
    // The whole statement is refused, up to the end of the text it swallowed;
    // its line is the one where the quote or comment opened.
    const std::uint64_t end = std::max({statementEnd_, openedAt_ + 1, absolute(workText_.size())});
    const Place opened = placeOf(openedAt_);
    setSpan(statementBegin_, end);
    st_.span.file = sourceInfo_[static_cast<size_t>(opened.source)].name;
    st_.span.line = opened.line;
    statementStartLine_ = scriptPositionOf(opened, false).line;
    st_.tokens.clear();
    st_.keywords_.clear();
    reportError(what);
    return true;
}

bool ScriptParser::findLostCharacter() {
    // Without a known set (UTF-8 carries every character) a NUL byte outside
    // a literal is still refused.
    const common::Charset& set = charset_ ? *charset_ : common::Charset::utf8();
    if (set.isUtf8() && validUtf8_ && db::travelsAsUtf8(st_.text)) return false;
    const auto lacking = db::findNotCarried(st_.text, set);
    if (!lacking) return false;
    // The statement is what is refused; the line is the character's. The
    // statement text is the source text from the statement's start on.
    const Place place = placeOf(statementBegin_ + lacking->offset);
    setSpan(statementBegin_, statementEnd_);
    st_.span.file = sourceInfo_[static_cast<size_t>(place.source)].name;
    st_.span.line = place.line;
    st_.lostCharacter = true;
    reportErrorAtSpan(db::notCarriedMessage(st_.span.line, *lacking));
    return true;
}
// ---- classification and action ---------------------------------------------

namespace {

// An option word of the isql tool's SET command and the fewest of its first
// letters that name it ("SET KEEP_TRAN" is SET KEEP_TRAN_PARAMS).
struct SetOption {
    std::string_view name;
    size_t least;
};

bool names(std::string_view word, const SetOption& option) {
    return word.size() >= option.least && option.name.starts_with(word);
}

// The options isql's SET takes that only change isql's own display or
// client-side behaviour: they are skipped.
constexpr SetOption kClientSetOptions[] = {
    {"BAIL", 4},        {"BLOBDISPLAY", 4}, {"COUNT", 5},      {"ECHO", 4},
    {"EXPLAIN", 7},     {"HEADING", 7},     {"KEEP_TRAN_PARAMS", 9},
    {"LIST", 4},        {"MAXROWS", 7},     {"PLAN", 4},       {"PLANONLY", 8},
    {"ROWCOUNT", 8},    {"SQLDA_DISPLAY", 13}, {"STATS", 4},   {"TIME", 4},
    {"WARNINGS", 7},    {"WIDTH", 5},       {"WNG", 3},
};

const SetOption* clientSetOption(std::string_view word) {
    for (const SetOption& option : kClientSetOptions) {
        if (names(word, option)) return &option;
    }
    return nullptr;
}

}  // namespace

ParseKind ScriptParser::classifyStatement() const {
    const size_t n = st_.tokens.size();
    // Keywords are compared upper-cased; an absent token is empty and equals
    // no word.
    auto t = [&](size_t i, std::string_view word) { return keyword(i) == word; };
    auto oneOf = [&](size_t i, std::initializer_list<std::string_view> words) {
        for (std::string_view w : words) {
            if (t(i, w)) return true;
        }
        return false;
    };
    if (n == 0) return ParseKind::stmtEMPTY;
    if (t(0, "COMMIT")) return ParseKind::stmtCOMMIT;
    if (t(0, "ROLLBACK")) {
        // ROLLBACK [WORK] TO [SAVEPOINT] name undoes part of the transaction.
        if (t(1, "TO") || (t(1, "WORK") && t(2, "TO"))) return ParseKind::stmtDML;
        return ParseKind::stmtROLLBACK;
    }
    if (t(0, "RECONNECT")) return ParseKind::stmtReconnect;
    if (n == 1 && oneOf(0, {"EXIT", "QUIT"})) return ParseKind::stmtExit;
    // Client-side commands of the isql tool that only shape its output; SET
    // alone lists isql's settings.
    if (oneOf(0, {"SHOW", "OUTPUT", "HELP"})) return ParseKind::stmtSkip;
    if (n == 1 && t(0, "SET")) return ParseKind::stmtSkip;
    if (n < 2) return ParseKind::stmtERR;
    if (oneOf(0, {"INSERT", "DELETE", "SELECT", "UPDATE", "EXECUTE", "DESCRIBE", "MERGE", "WITH",
                  "SAVEPOINT", "RELEASE"})) {
        return ParseKind::stmtDML;
    }
    if (t(0, "INPUT")) return ParseKind::stmtINPUT;
    if (t(0, "CONNECT")) return ParseKind::stmtCONNECT;
    if (t(0, "CREATE") && oneOf(1, {"DATABASE", "SCHEMA"})) return ParseKind::stmtCREATE;
    if (t(0, "DROP") && t(1, "DATABASE")) return ParseKind::stmtDrop;
    if (oneOf(0, {"DECLARE", "CREATE", "ALTER", "RECREATE", "GRANT", "REVOKE", "DROP"})) {
        return ParseKind::stmtDDL;
    }
    if (t(0, "COMMENT") && t(1, "ON")) return ParseKind::stmtDDL;
    if (!t(0, "SET")) return ParseKind::stmtERR;
    if (t(1, "GENERATOR")) return ParseKind::stmtDDL;
    if (t(1, "STATISTICS") && t(2, "INDEX")) return ParseKind::stmtDDL;
    // Statements of the server that isql passes on as they are.
    if (t(1, "ROLE") || (t(1, "TRUSTED") && t(2, "ROLE"))) return ParseKind::stmtDML;
    const std::string& option = keyword(1);
    if (names(option, {"TERMINATOR", 4})) return n == 3 ? ParseKind::stmtTERM : ParseKind::stmtERR;
    if (t(1, "SQL")) return n == 4 && t(2, "DIALECT") ? ParseKind::stmtSET : ParseKind::stmtERR;
    if (oneOf(1, {"STATISTICS", "NAMES", "BLOBFILE"}) || names(option, {"AUTODDL", 4})) {
        return n == 3 ? ParseKind::stmtSET : ParseKind::stmtERR;
    }
    if (names(option, {"TRANSACTION", 5})) return ParseKind::stmtSET;
    if (clientSetOption(option)) return ParseKind::stmtSkip;
    return ParseKind::stmtERR;
}

std::string ScriptParser::skippedCommand() const {
    std::string command = keyword(0);
    if (command != "SET" || st_.tokens.size() < 2) return command;
    const SetOption* option = clientSetOption(keyword(1));
    return command + " " + std::string(option ? option->name : std::string_view(keyword(1)));
}

void ScriptParser::actOnStatement(ParseKind kind) {
    st_.kind = kind;
    const bool runs = kind != ParseKind::stmtEMPTY && kind != ParseKind::stmtERR &&
                      kind != ParseKind::stmtINPUT && kind != ParseKind::stmtSkip;
    // Text the connection cannot carry would reach the server garbled.
    if (runs && findLostCharacter()) return;
    switch (kind) {
        case ParseKind::stmtSET: {
            std::string text;
            for (size_t i = 1; i < st_.tokens.size(); ++i) {
                text += st_.tokens[i];
                text += ' ';
            }
            text.resize(common::trimRight(text).size());
            st_.text = std::move(text);
            report(kind);
            break;
        }
        case ParseKind::stmtINPUT:
            if (!readsInputFiles_) {
                report(kind);
                break;
            }
            try {
                loadInputFile();
            } catch (const ScriptError& e) {
                reportErrorAtSpan(e.what());
            }
            break;
        case ParseKind::stmtEMPTY:
            break;
        case ParseKind::stmtTERM: {
            st_.text = st_.tokens[2];
            report(kind);
            setTerminator(st_.text);
            break;
        }
        case ParseKind::stmtERR:
            reportErrorAtSpan("Invalid statement");
            break;
        case ParseKind::stmtExit:
            // Nothing after EXIT or QUIT is read.
            exitRequested_ = true;
            report(kind);
            break;
        default:
            // A DESCRIBE becomes a COMMENT ON statement, which is data definition.
            if (describeRewrite()) kind = ParseKind::stmtDDL;
            report(kind);
            break;
    }
}

bool ScriptParser::describeRewrite() {
    const size_t n = st_.tokens.size();
    if (n < 2 || keyword(0) != "DESCRIBE") return false;
    const std::string& form = keyword(1);
    auto t = [this](size_t i) -> const std::string& { return st_.tokens[i]; };
    // The object name is written as the database stores it; COMMENT ON needs it
    // quoted to take it exactly so.
    auto name = [](const std::string& stored) {
        if (stored.starts_with('"')) return stored;
        std::string quoted = "\"";
        for (char c : stored) {
            if (c == '"') quoted += '"';
            quoted += c;
        }
        return quoted + "\"";
    };
    std::string text;
    if ((form == "DOMAIN" || form == "TABLE" || form == "PROCEDURE" || form == "TRIGGER" ||
         form == "VIEW") &&
        n >= 4) {
        text = "COMMENT ON " + form + " " + name(t(2)) + " IS " + t(3);
    } else if (form == "FIELD" && n >= 6) {
        text = "COMMENT ON COLUMN " + name(t(4)) + "." + name(t(2)) + " IS " + t(5);
    } else if (form == "PARAMETER" && n >= 6 && keyword(3) == "PROCEDURE") {
        text = "COMMENT ON PARAMETER " + name(t(4)) + "." + name(t(2)) + " IS " + t(5);
    } else {
        return false;
    }
    st_.text = std::move(text);
    return true;
}

std::string ScriptParser::resolveInputName(const std::string& name) const {
    // As the isql tool does: a relative name is taken from the folder of the
    // file whose INPUT statement gives it.
    if (name.empty() || name.front() == '/') return name;
    const std::string& including = inputs_.empty() ? scriptFileName_ : inputs_.back().path;
    const size_t slash = including.rfind('/');
    if (slash == std::string::npos) return name;
    return including.substr(0, slash + 1) + name;
}

void ScriptParser::loadInputFile() {
    std::string written = st_.tokens[1];
    if (!written.empty() && (written.front() == '"' || written.front() == '\''))
        written.erase(0, 1);
    if (!written.empty() && (written.back() == '"' || written.back() == '\'')) written.pop_back();
    const std::string name = resolveInputName(written);
    if (inputs_.size() >= static_cast<size_t>(kMaxInputDepth)) {
        throw ScriptError("INPUT dosyaları en çok " + std::to_string(kMaxInputDepth) +
                          " düzey iç içe açılabilir: \"" + name + "\"");
    }
    // A file already being read, however its name is spelled (links, "./"),
    // would be read for ever; so would a device such as /dev/zero, and a
    // folder or pipe is no script either: only regular files are read.
    const OpenedFile opened = openRegularFile(name);
    if (opened.fd < 0 && opened.error != 0) {
        throw ScriptError("Cannot open file \"" + name + "\". " + std::strerror(opened.error));
    }
    if (opened.fd < 0) {
        throw ScriptError(std::string("INPUT yalnızca dosya okur: \"") + name +
                          std::string("\" normal bir dosya değil (aygıt, klasör ya da boru)"));
    }
    const struct stat& target = opened.status;
    auto same = [&target](std::uint64_t device, std::uint64_t inode) {
        return device == static_cast<std::uint64_t>(target.st_dev) &&
               inode == static_cast<std::uint64_t>(target.st_ino);
    };
    bool cycle = false;
    for (const InputSource& in : inputs_) cycle = cycle || same(in.device, in.inode);
    struct stat top {};
    if (!scriptFileName_.empty() && ::stat(scriptFileName_.c_str(), &top) == 0) {
        cycle = cycle || same(static_cast<std::uint64_t>(top.st_dev),
                              static_cast<std::uint64_t>(top.st_ino));
    }
    if (cycle) {
        ::close(opened.fd);
        throw ScriptError(std::string("INPUT döngüsü: \"") + name +
                          std::string("\" dosyası zaten okunuyor"));
    }
    InputSource source;
    source.lines = ScriptReader::fromFile(opened.fd, name);
    source.path = name;
    source.device = static_cast<std::uint64_t>(target.st_dev);
    source.inode = static_cast<std::uint64_t>(target.st_ino);
    source.id = static_cast<int>(sourceInfo_.size());
    // Statements of the file are placed in the script at the INPUT statement
    // that led to it.
    sourceInfo_.push_back(SourceInfo{name, st_.span.begin, st_.span.end});
    inputs_.push_back(std::move(source));
}

// ---- conditional lines -----------------------------------------------------

void ScriptParser::filterConditionalLines(std::vector<std::string>& lines,
                                          const std::string& define) {
    const bool haveDefine = !isBlank(define);
    const std::string keep = define + "}";
    bool skipping = false;
    for (std::string& line : lines) {
        const std::string l = common::upper(trim(line));
        const bool ifdef = l.find("{$IFDEF ") != std::string::npos;
        if (ifdef && haveDefine && l.find(keep) == std::string::npos) skipping = true;
        if (ifdef) line.clear();
        if (l.find("{$ENDIF}") != std::string::npos) {
            if (haveDefine) skipping = false;
            line.clear();
        }
        if (skipping) line.clear();
    }
}

}  // namespace sqlc::script
