// Named parameter recognition: one forward scan with offsets.
#include "db/SqlParams.h"

namespace sqlc::db {
namespace {

bool isNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 128;
}

bool isNameChar(unsigned char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '$'; }

bool isWord(std::string_view word, std::string_view upper) {
    if (word.size() != upper.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[i]) return false;
    }
    return true;
}

// Follows the first words of a statement to tell whether it has a PSQL body
// after an AS: EXECUTE BLOCK and CREATE / ALTER / RECREATE / CREATE OR ALTER
// of a procedure, trigger, function or package. Names inside the body are
// variables of the body, never parameters.
class BodyHead {
  public:
    void word(std::string_view w) {
        if (decided_) return;
        words_.emplace_back(w);
        const size_t n = words_.size();
        auto at = [this](size_t i, std::string_view u) { return isWord(words_[i], u); };
        if (n == 2 && at(0, "EXECUTE")) {
            body_ = at(1, "BLOCK");
            decided_ = true;
        } else if (n == 1 && !at(0, "EXECUTE") && !at(0, "CREATE") && !at(0, "ALTER") &&
                   !at(0, "RECREATE")) {
            decided_ = true;
        } else if (n == 2 && !at(1, "OR")) {
            body_ = isRoutine(words_[1]);
            decided_ = true;
        } else if (n == 4) {
            body_ = at(2, "ALTER") && isRoutine(words_[3]);
            decided_ = true;
        }
    }
    bool body() const { return body_; }

  private:
    static bool isRoutine(std::string_view w) {
        return isWord(w, "PROCEDURE") || isWord(w, "TRIGGER") || isWord(w, "FUNCTION") ||
               isWord(w, "PACKAGE");
    }
    std::vector<std::string> words_;
    bool decided_ = false;
    bool body_ = false;
};

}  // namespace

ParsedSql replaceNamedParams(std::string_view sql) {
    ParsedSql out;
    out.text.reserve(sql.size());
    const size_t n = sql.size();
    size_t i = 0;
    BodyHead head;
    int depth = 0;  // brackets: the AS of a body stands outside them
    while (i < n) {
        const char c = sql[i];
        if ((c == 'q' || c == 'Q') && i + 2 < n && sql[i + 1] == '\'' &&
            (i == 0 || !isNameChar(static_cast<unsigned char>(sql[i - 1])))) {
            // q'<...>': alternate quoting, closed by the matching character and
            // a quote.
            const char open = sql[i + 2];
            const char close = open == '('   ? ')'
                               : open == '{' ? '}'
                               : open == '[' ? ']'
                               : open == '<' ? '>'
                                             : open;
            size_t end = i + 3;
            while (end + 1 < n && !(sql[end] == close && sql[end + 1] == '\'')) ++end;
            end = end + 1 < n ? end + 2 : n;
            out.text.append(sql.substr(i, end - i));
            i = end;
        } else if (isNameStart(static_cast<unsigned char>(c))) {
            size_t end = i + 1;
            while (end < n && isNameChar(static_cast<unsigned char>(sql[end]))) ++end;
            const std::string_view word = sql.substr(i, end - i);
            head.word(word);
            out.text.append(word);
            i = end;
            if (depth == 0 && head.body() && isWord(word, "AS")) {
                out.text.append(sql.substr(i));
                i = n;
            }
        } else if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
            out.text += c;
            ++i;
        } else if (c == '\'' || c == '"') {
            // A doubled quote inside is read as the end of one quoted part and the
            // start of the next, which copies it unchanged.
            size_t end = sql.find(c, i + 1);
            end = end == std::string_view::npos ? n : end + 1;
            out.text.append(sql.substr(i, end - i));
            i = end;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            size_t end = sql.find("*/", i + 2);
            end = end == std::string_view::npos ? n : end + 2;
            out.text.append(sql.substr(i, end - i));
            i = end;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            size_t end = sql.find('\n', i + 2);
            end = end == std::string_view::npos ? n : end + 1;
            out.text.append(sql.substr(i, end - i));
            i = end;
        } else if (c == '?') {
            out.names.emplace_back();
            out.text += '?';
            ++i;
        } else if (c == ':' && i + 1 < n && isNameStart(static_cast<unsigned char>(sql[i + 1]))) {
            size_t end = i + 2;
            while (end < n && isNameChar(static_cast<unsigned char>(sql[end]))) ++end;
            out.names.emplace_back(sql.substr(i + 1, end - i - 1));
            out.text += '?';
            i = end;
        } else if (c == ':' && i + 1 < n && sql[i + 1] == '"') {
            size_t close = sql.find('"', i + 2);
            if (close == std::string_view::npos) {
                out.text.append(sql.substr(i));
                i = n;
            } else {
                out.names.emplace_back(sql.substr(i + 2, close - i - 2));
                out.text += '?';
                i = close + 1;
            }
        } else {
            out.text += c;
            ++i;
        }
    }
    return out;
}

}  // namespace sqlc::db
