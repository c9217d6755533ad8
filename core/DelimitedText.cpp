// Quoting for CSV, escapes for TSV.
#include "core/DelimitedText.h"

#include "core/PlainText.h"

namespace sqlc::core {

// Builds CSV or TSV lines by appending to a string the caller owns, so header and rows can share
// one buffer. Each value goes through appendPlainText into scratch_ and from there through
// appendField, which quotes or escapes it for the format; endLine closes the line. The fields
// given here set the order and the largest number of values in a row.
DelimitedText::DelimitedText(DelimitedFormat format, std::vector<db::FieldInfo> fields,
                             std::string nullText)
    : format_(format), fields_(std::move(fields)), nullText_(std::move(nullText)) {}

void DelimitedText::appendField(std::string& out, std::string_view text) const {
    if (format_ == DelimitedFormat::csv) {
        // An empty text is quoted, so that readers that take an empty field
        // for a NULL can tell the two apart.
        if (!text.empty() && text.find_first_of(",\"\r\n") == std::string_view::npos) {
            out.append(text);
            return;
        }
        out += '"';
        // Copies the text up to and including each quote, then adds a second one: a"b becomes
        // "a""b" with the outer quotes.
        for (size_t start = 0;;) {
            const size_t quote = text.find('"', start);
            // After the last quote the length runs past the end, and substr cuts it there, so the
            // tail is copied before the loop ends.
            out.append(text.substr(start, quote - start));
            if (quote == std::string_view::npos) break;
            out += "\"\"";
            start = quote + 1;
        }
        out += '"';
        return;
    }
    for (size_t start = 0;;) {
        const size_t special = text.find_first_of("\t\r\n\\", start);
        out.append(text.substr(start, special - start));
        if (special == std::string_view::npos) return;
        switch (text[special]) {
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += "\\\\";
                break;
        }
        start = special + 1;
    }
}

void DelimitedText::endLine(std::string& out) const {
    out += format_ == DelimitedFormat::csv ? "\r\n" : "\n";
}

void DelimitedText::appendHeader(std::string& out) const {
    const char separator = format_ == DelimitedFormat::csv ? ',' : '\t';
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (i > 0) out += separator;
        appendField(out, fields_[i].name);
    }
    endLine(out);
}

void DelimitedText::appendRow(std::string& out, const std::vector<common::Value>& row) {
    const char separator = format_ == DelimitedFormat::csv ? ',' : '\t';
    // A row shorter than the field list gives a shorter line; surplus values are dropped.
    for (size_t i = 0; i < fields_.size() && i < row.size(); ++i) {
        if (i > 0) out += separator;
        if (row[i].isNull()) {
            // Bypasses appendField, so a null text holding a separator or quote is not protected.
            out += nullText_;
            continue;
        }
        // appendPlainText adds to the string, so the previous value must go first.
        scratch_.clear();
        appendPlainText(scratch_, fields_[i], row[i]);
        appendField(out, scratch_);
    }
    endLine(out);
}

}  // namespace sqlc::core
