// Rows as delimited text for other programs: CSV after RFC 4180 (comma, CR LF,
// a field quoted when it holds a comma, a quote, CR or LF, quotes doubled) or
// TSV (tab, one line per row ending in LF, tab, CR, LF and backslash written
// as \t, \r, \n, \\). Values in their plain texts (PlainText), in UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Value.h"
#include "db/FieldInfo.h"

namespace sqlc::core {

enum class DelimitedFormat { csv, tsv };

class DelimitedText {
  public:
    // nullText (UTF-8) stands for a NULL and is written as it is given.
    DelimitedText(DelimitedFormat format, std::vector<db::FieldInfo> fields,
                  std::string nullText = {});

    // The line of the fields' names.
    void appendHeader(std::string& out) const;
    // The line of one row, one value per field.
    void appendRow(std::string& out, const std::vector<common::Value>& row);

  private:
    // Appends a text as one field, quoted or escaped as needed.
    void appendField(std::string& out, std::string_view text) const;
    void endLine(std::string& out) const;

    DelimitedFormat format_;
    std::vector<db::FieldInfo> fields_;
    std::string nullText_;
    std::string scratch_;  // a value's text
};

}  // namespace sqlc::core
