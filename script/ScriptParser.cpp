// Statement reader of the script subsystem. The unread text lives in one
// buffer that is consumed by moving an offset, so every character is scanned
// once however long the script, its lines or its statements are.
#include "script/ScriptParser.h"

#include <array>
#include <cstring>

#include "common/TextUtil.h"
#include "script/ScriptError.h"
#include "script/TextLines.h"

namespace sqlc::script {

using common::equalsIgnoreCase;
using common::isBlank;
using common::trim;

namespace {

constexpr size_t kNoToken = static_cast<size_t>(-1);

bool isSpace(char c) { return static_cast<unsigned char>(c) <= 32; }

// Characters that can change the scan state outside quotes and comments.
constexpr auto kStructural = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {'\0', '\t', '\n', '\r', ' ', '(', ')', '"', '\'', '/'}) t[c] = true;
    return t;
}();

// trim() without the call: codes up to 32 off both ends.
std::string_view trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Marks running_ for the duration of a parse loop, also when it is left by an
// exception.
class RunningScope {
  public:
    explicit RunningScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~RunningScope() { flag_ = previous_; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

  private:
    bool& flag_;
    bool previous_;
};

}  // namespace

ScriptParser::ScriptParser() = default;

void ScriptParser::setScript(const std::vector<std::string>& lines) {
    if (&lines != &script_) script_ = lines;
    paused_ = false;
    scriptLine_ = 0;
    inputLine_ = 0;
    inputLines_.clear();
    clearWork();
}

void ScriptParser::setTerminator(const std::string& value) {
    if (value.empty()) return;
    terminator_ = value;
}

void ScriptParser::setPaused(bool value) {
    if (value == paused_) return;
    paused_ = value;
    // Inside a running loop the loop itself goes on with the next statement;
    // starting a nested loop here would deepen the stack with every resume.
    if (!value && !running_) runLoop();
}

void ScriptParser::parse() {
    scriptLine_ = 0;
    inputLine_ = 0;
    inputLines_.clear();
    clearWork();
    paused_ = false;
    runLoop();
}

const std::string& ScriptParser::tokenAsWritten(size_t index) const {
    if (index == closingTokenIndex_) return closingTokenAsWritten_;
    return tokens_.at(index);
}

void ScriptParser::reportStatement(ParseKind kind, const std::string& sqlText) {
    if (onParse) onParse(kind, sqlText);
}

void ScriptParser::reportError(const std::string& error, const std::string& sqlText) {
    if (onError) onError(error, sqlText, statementStartLine_);
}

void ScriptParser::runLoop() {
    RunningScope running(running_);
    while ((static_cast<size_t>(scriptLine_) < script_.size() || !isBlank(workText()) ||
            static_cast<size_t>(inputLine_) < inputLines_.size()) &&
           !paused_) {
        readNextStatement();
        actOnStatement(classifyStatement());
    }
}

// ---- work buffer -----------------------------------------------------------

void ScriptParser::appendToWork(const std::string& line) {
    if (workPos_ > 0 && workPos_ * 2 >= workText_.size()) {
        workText_.erase(0, workPos_);
        workPos_ = 0;
    }
    workText_.append("\r\n", 2);
    workText_.append(line);
}

void ScriptParser::consumeWork(size_t count) {
    workPos_ += count;
    if (workPos_ >= workText_.size()) clearWork();
}

void ScriptParser::clearWork() {
    workText_.clear();
    workPos_ = 0;
}

bool ScriptParser::appendNextLine() {
    const bool fromInput = static_cast<size_t>(inputLine_) < inputLines_.size();
    readingInput_ = fromInput;
    const std::vector<std::string>& source = fromInput ? inputLines_ : script_;
    int& index = fromInput ? inputLine_ : scriptLine_;
    if (static_cast<size_t>(index) >= source.size()) return false;
    // Blank lines are absorbed into one call; only the new line needs testing,
    // since the text before it was blank or the loop has already ended.
    bool blank = isBlank(workText());
    do {
        const std::string& line = source[static_cast<size_t>(index)];
        appendToWork(line);
        ++index;
        if (blank && !isBlank(line)) blank = false;
    } while (static_cast<size_t>(index) < source.size() && blank);
    return true;
}

// ---- reading one statement -------------------------------------------------

bool ScriptParser::skipLeadingComments() {
    auto trimLeftWork = [this] {
        const std::string_view rest = workText();
        size_t i = 0;
        while (i < rest.size() && isSpace(rest[i])) ++i;
        consumeWork(i);
    };
    trimLeftWork();
    while (workText().starts_with("/*")) {
        size_t searchFrom = 0;
        size_t close;
        while ((close = workText().find("*/", searchFrom)) == std::string_view::npos) {
            // Only the newly added text (and the character before it) can
            // complete the first "*/".
            searchFrom = workText().size() - 1;
            if (!appendNextLine()) return false;
        }
        consumeWork(close + 2);
        trimLeftWork();
        if (workText().empty()) appendNextLine();
        trimLeftWork();
    }
    trimLeftWork();
    return true;
}

void ScriptParser::readNextStatement() {
    procedureMode_ = false;
    tokens_.clear();
    closingTokenIndex_ = kNoToken;
    closingTokenAsWritten_.clear();
    statementText_.clear();
    if (isBlank(workText())) appendNextLine();
    if (!skipLeadingComments()) {
        // The unclosed comment is dropped, so the run can go on after it.
        clearWork();
        reportError("Invalid Comment", std::string());
        return;
    }
    if (!readingInput_) statementStartLine_ = scriptLine_ - 1;
    inSingleQuotes_ = false;
    inDoubleQuotes_ = false;
    inComment_ = false;
    done_ = false;
    while (!done_) {
        if (workText_.size() == workPos_) {
            if (!appendNextLine()) return;
        } else {
            scanToken();
        }
    }
}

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
    const bool procedure = procedureMode_;
    size_t p = start;
    bool endOfToken = false;
    auto skipTo = [&](char wanted) {
        const void* hit = std::memchr(buf + p, wanted, end - p);
        p = hit ? static_cast<size_t>(static_cast<const char*>(hit) - buf) : end;
    };
    while (p < end && !endOfToken) {
        // Skip the characters that change nothing in the current state: inside
        // quotes only the closing quote counts, inside a comment only "/", and
        // elsewhere the delimiters, quotes, "/" and the terminator's first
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
        if (!inSingle && !inDouble && !inComment && !procedure && c == termFirst &&
            termLen <= end - p && std::memcmp(buf + p, term, termLen) == 0) {
            inSingleQuotes_ = inSingle;
            inDoubleQuotes_ = inDouble;
            inComment_ = inComment;
            terminatorFound(start, p);
            return;
        }
        if (c == '/') {
            if (!inSingle && !inDouble && p + 1 < end && buf[p + 1] == '*') inComment = true;
            if (inComment && p > start && buf[p - 1] == '*') inComment = false;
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
                        if (inDouble) endOfToken = true;
                        inDouble = !inDouble;
                    }
                    break;
                case '\'':
                    if (!inDouble) {
                        if (inSingle) endOfToken = true;
                        inSingle = !inSingle;
                    }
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
    endToken(start, p);
}

void ScriptParser::endToken(size_t start, size_t end) {
    const char* buf = workText_.data();
    const size_t size = workText_.size();
    while (end < size && isSpace(buf[end])) ++end;
    const std::string_view raw(buf + start, end - start);
    statementText_.append(raw);
    std::string_view token = trimmed(raw);
    if (!token.empty() && (token.back() == '(' || token.back() == ')')) token.remove_suffix(1);
    if (!token.empty() && !token.starts_with("/*")) tokens_.emplace_back(token);
    applyProcedureRules(token);
    consumeWork(end - start);
}

void ScriptParser::terminatorFound(size_t start, size_t end) {
    const std::string_view raw(workText_.data() + start, end - start);
    statementText_.append(raw);
    const std::string_view token = trimmed(raw);
    if (!token.empty()) {
        closingTokenIndex_ = tokens_.size();
        closingTokenAsWritten_.assign(token);
        tokens_.push_back(common::upper(token));
    }
    consumeWork(end - start + terminator_.size());
    done_ = true;
}

void ScriptParser::applyProcedureRules(std::string_view token) {
    if ((token.size() == 9 || token.size() == 7) && terminator_ == ";" &&
        (equalsIgnoreCase(token, "PROCEDURE") || equalsIgnoreCase(token, "TRIGGER"))) {
        procedureMode_ = true;
    }
    if (!procedureMode_) return;
    auto is = [this](size_t i, std::string_view word) {
        return equalsIgnoreCase(tokens_[i], word);
    };
    size_t n = tokens_.size();
    if (n >= 2) {
        if ((is(n - 2, "DROP") && (is(n - 1, "TRIGGER") || is(n - 1, "PROCEDURE"))) ||
            (is(0, "EXECUTE") && is(1, "PROCEDURE"))) {
            procedureMode_ = false;
            return;
        }
        if (is(0, "DESCRIBE") || is(0, "GRANT")) {
            procedureMode_ = false;
            return;
        }
    }
    if (token.size() == 3 + terminator_.size() && equalsIgnoreCase(token.substr(0, 3), "END") &&
        equalsIgnoreCase(token.substr(3), terminator_)) {
        tokens_.back().resize(3);
        tokens_.push_back(terminator_);
        n = tokens_.size();
    }
    if (n >= 2 && (is(n - 2, "END") || is(n - 2, "INACTIVE") || is(n - 2, "ACTIVE")) &&
        tokens_[n - 1] == terminator_) {
        procedureMode_ = false;
        done_ = true;
    }
}

// ---- classification and action ---------------------------------------------

ParseKind ScriptParser::classifyStatement() const {
    const size_t n = tokens_.size();
    // T(i) = word: token i, upper-cased, equals the upper-case word (an absent
    // token is empty and equals no word).
    auto t = [&](size_t i, std::string_view word) {
        return i < n && equalsIgnoreCase(tokens_[i], word);
    };
    auto oneOf = [&](size_t i, std::initializer_list<std::string_view> words) {
        for (std::string_view w : words) {
            if (t(i, w)) return true;
        }
        return false;
    };
    if (n == 0) return ParseKind::stmtEMPTY;
    if (t(0, "COMMIT")) return ParseKind::stmtCOMMIT;
    if (t(0, "ROLLBACK")) return ParseKind::stmtROLLBACK;
    if (t(0, "RECONNECT")) return ParseKind::stmtReconnect;
    if (n < 2) return ParseKind::stmtERR;
    if (oneOf(0, {"INSERT", "DELETE", "SELECT", "UPDATE", "EXECUTE", "DESCRIBE"})) {
        return ParseKind::stmtDML;
    }
    if (t(0, "ALTER") && t(1, "TRIGGER") && oneOf(3, {"INACTIVE", "ACTIVE"}) && n > 4 &&
        common::upper(tokens_[4]) == terminator_) {
        return ParseKind::stmtDML;
    }
    if (t(0, "INPUT")) return ParseKind::stmtINPUT;
    if (t(0, "CONNECT")) return ParseKind::stmtCONNECT;
    if (t(0, "CREATE") && oneOf(1, {"DATABASE", "SCHEMA"})) return ParseKind::stmtCREATE;
    if (t(0, "DROP") && t(1, "DATABASE")) return ParseKind::stmtDrop;
    if (oneOf(0, {"DECLARE", "CREATE", "ALTER", "RECREATE", "GRANT", "REVOKE", "DROP"})) {
        return ParseKind::stmtDDL;
    }
    if (t(0, "SET") && t(1, "GENERATOR")) return ParseKind::stmtDDL;
    if (!t(0, "SET")) return ParseKind::stmtERR;
    if (t(1, "TERM")) return n == 3 ? ParseKind::stmtTERM : ParseKind::stmtERR;
    if (t(1, "SQL")) return n == 4 && t(2, "DIALECT") ? ParseKind::stmtSET : ParseKind::stmtERR;
    if (oneOf(1, {"AUTODDL", "STATISTICS", "NAMES", "BLOBFILE"})) {
        return n == 3 ? ParseKind::stmtSET : ParseKind::stmtERR;
    }
    return ParseKind::stmtERR;
}

void ScriptParser::actOnStatement(ParseKind kind) {
    switch (kind) {
        case ParseKind::stmtSET: {
            std::string text;
            for (size_t i = 1; i < tokens_.size(); ++i) {
                text += tokens_[i];
                text += ' ';
            }
            text.resize(common::trimRight(text).size());
            reportStatement(kind, text);
            break;
        }
        case ParseKind::stmtINPUT:
            try {
                loadInputFile();
            } catch (const ScriptError& e) {
                reportError(e.what(), statementText_);
            }
            break;
        case ParseKind::stmtEMPTY:
            break;
        case ParseKind::stmtTERM: {
            const std::string newTerminator = tokens_[2];
            reportStatement(kind, newTerminator);
            setTerminator(newTerminator);
            break;
        }
        case ParseKind::stmtERR:
            reportError("Invalid statement", statementText_);
            break;
        default:
            describeRewrite();
            reportStatement(kind, statementText_);
            break;
    }
}

bool ScriptParser::describeRewrite() {
    const size_t n = tokens_.size();
    if (n < 2 || tokens_[0] != "DESCRIBE") return false;
    const std::string& form = tokens_[1];
    auto t = [this](size_t i) -> const std::string& { return tokens_[i]; };
    std::string text;
    if ((form == "DOMAIN" || form == "TABLE" || form == "PROCEDURE" || form == "TRIGGER" ||
         form == "VIEW") &&
        n >= 4) {
        const char* target = form == "DOMAIN"      ? "RDB$FIELDS SET RDB$DESCRIPTION = "
                             : form == "PROCEDURE" ? "RDB$PROCEDURES SET RDB$DESCRIPTION = "
                             : form == "TRIGGER"   ? "RDB$TRIGGERS SET RDB$DESCRIPTION = "
                                                   : "RDB$RELATIONS SET RDB$DESCRIPTION = ";
        const char* key = form == "DOMAIN"      ? " WHERE (RDB$FIELD_NAME = '"
                          : form == "PROCEDURE" ? " WHERE (RDB$PROCEDURE_NAME = '"
                          : form == "TRIGGER"   ? " WHERE (RDB$TRIGGER_NAME = '"
                                                : " WHERE (RDB$RELATION_NAME = '";
        text = std::string("UPDATE ") + target + t(3) + key + t(2) + "')";
    } else if (form == "FIELD" && n >= 6) {
        text = "UPDATE RDB$RELATION_FIELDS SET RDB$DESCRIPTION = " + t(5) +
               " WHERE (RDB$RELATION_NAME = '" + t(4) + "') and (RDB$FIELD_NAME = '" + t(2) + "')";
    } else if (form == "PARAMETER" && n >= 6 && t(3) == "PROCEDURE") {
        text = "UPDATE RDB$PROCEDURE_PARAMETERS SET RDB$DESCRIPTION = " + t(5) +
               " WHERE (RDB$PROCEDURE_NAME = '" + t(4) + "') AND (RDB$PARAMETER_NAME = '" + t(2) +
               "')";
    } else {
        return false;
    }
    statementText_ = std::move(text);
    return true;
}

void ScriptParser::loadInputFile() {
    inputLines_.clear();
    inputLine_ = 0;
    std::string name = tokenAsWritten(1);
    if (!name.empty() && (name.front() == '"' || name.front() == '\'')) name.erase(0, 1);
    if (!name.empty() && (name.back() == '"' || name.back() == '\'')) name.pop_back();
    inputLines_ = TextLines::load(name);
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
