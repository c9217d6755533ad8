// Named parameter recognition: one forward scan with offsets.
#include "db/SqlParams.h"

namespace sqlc::db {
namespace {

bool isNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 128;
}

bool isNameChar(unsigned char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '$'; }

}  // namespace

ParsedSql replaceNamedParams(std::string_view sql) {
    ParsedSql out;
    out.text.reserve(sql.size());
    const size_t n = sql.size();
    size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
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
