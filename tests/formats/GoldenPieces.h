// Golden comparison piece by piece, so that a failure names the piece that
// differs; the golden tests' shared tools (files in a temporary folder).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "export/ExportCellStyle.h"
#include "support/Files.h"

namespace sqlc::writertest {

using testsupport::readFile;
using testsupport::TempFolder;

using Pieces = std::vector<std::pair<std::string, std::string>>;

inline std::string printable(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

// The pieces must make up the whole of actual, in order.
inline void expectPieces(const std::string& actual, const Pieces& pieces) {
    size_t at = 0;
    for (const auto& [name, expected] : pieces) {
        const std::string got = actual.substr(std::min(at, actual.size()), expected.size());
        if (got != expected) {
            ADD_FAILURE() << "piece \"" << name << "\" at byte " << at
                          << "\n  expected: " << printable(expected)
                          << "\n  actual:   " << printable(got);
            return;
        }
        at += expected.size();
    }
    EXPECT_EQ(at, actual.size()) << "bytes after the last piece: "
                                 << printable(actual.substr(std::min(at, actual.size())));
}

// LF line ends of a hand-written text turned into CR LF.
inline std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The 2 x 2 table both markup writers are checked with: header ID, NAME in a
// left-aligned style 0, then "1" and an empty cell in a right-aligned style 1;
// columns 40 and 80 pixels wide.
template <class Writer>
void fillIdNameTable(Writer& w) {
    using exports::ExportAlignment;
    using exports::ExportCellStyle;
    w.setTableSize(2, 2, false);
    w.setColWidth(0, 40);
    w.setColWidth(1, 80);
    ExportCellStyle left = exports::defaultCellStyle();
    left.alignment = ExportAlignment::Left;
    ExportCellStyle right = exports::defaultCellStyle();
    right.alignment = ExportAlignment::Right;
    ASSERT_EQ(w.addStyle(left), 0);
    ASSERT_EQ(w.addStyle(right), 1);
    w.applyStyleToArea(0, 0, 1, 1, 0);
    w.putText(0, 0, "ID");
    w.applyStyleToArea(1, 0, 1, 1, 0);
    w.putText(1, 0, "NAME");
    w.applyStyleToArea(0, 1, 1, 1, 1);
    w.putText(0, 1, "1");
    w.applyStyleToArea(1, 1, 1, 1, 1);
    w.putText(1, 1, "");
}

}  // namespace sqlc::writertest
