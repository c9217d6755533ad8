// Decoding a grid, its texts and values from a fuzzer's input.
#include "fuzz/support/FuzzGrid.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "export/GridExport.h"

namespace sqlc::fuzz {
namespace {

using exports::GridAlignment;
using exports::GridCellLook;
using exports::GridEditorKind;
using exports::GridLines;

// Bounds that keep one input fast: the cells of a grid and the bytes of all
// its texts together.
constexpr size_t kMaxCells = 4000;
// Captions and cell texts draw on these 2,097,152 bytes through the constructor's text helper, so
// 52 texts of 40,000 bytes fit before the next one is cut short.
constexpr size_t kTextBudget = 1 << 21;

const char* const kAwkwardTexts[] = {
    "",
    " ",
    "\t\r\n",
    "\r\n\r\n",
    "\r",
    "<&>\"'",
    "]]></Cell><![CDATA[",
    "&#0;&amp;&lt;",
    "=SUM(A1:A2)",
    "\xDD\xFE\xF0\xD0\xDE\xFD\xE7\xC7\xF6\xD6\xFC\xDC",  // Turkish letters, code page 1254
    "\x81\x8D\x8E\x8F\x90\x9D\x9E",                      // undefined in code page 1254
    "\xEF\xBB\xBF\xC3\xA7",                              // UTF-8 byte-order mark and letter
    "\x7F\x01\x02\x1B[0m",
    "-0",
    "1e309",
    "NaN",
};

// Bytes used for generated long texts when the input has none left.
constexpr char kFallbackPattern[] = "a\x00\xFF\r\n<\x80";

// Picks 0 to 4 select an edge value; any other reads four more bytes for an arbitrary number.
// Exhausted input gives pick 0, hence 0.
int32_t fuzzInt32(FuzzInput& in) {
    static const int32_t edges[] = {0, 1, -1, std::numeric_limits<int32_t>::max(),
                                    std::numeric_limits<int32_t>::min()};
    const uint8_t pick = in.byte();
    if (pick < 5) return edges[pick];
    return static_cast<int32_t>(in.u32());
}

int64_t fuzzInt64(FuzzInput& in) {
    // The last two entries lie at the limit of exact integers in a double: 2^53 is still exact,
    // while -(2^53) - 1 has no double of its own.
    static const int64_t edges[] = {0,
                                    -1,
                                    std::numeric_limits<int64_t>::max(),
                                    std::numeric_limits<int64_t>::min(),
                                    int64_t{1} << 53,
                                    -(int64_t{1} << 53) - 1};
    const uint8_t pick = in.byte();
    if (pick < 6) return edges[pick];
    return static_cast<int64_t>(in.u64());
}

double fuzzDouble(FuzzInput& in) {
    static const double edges[] = {0.0,
                                   -0.0,
                                   std::numeric_limits<double>::quiet_NaN(),
                                   -std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::lowest(),
                                   std::numeric_limits<double>::denorm_min(),
                                   std::numeric_limits<double>::epsilon(),
                                   1e15,
                                   -1e-300,
                                   2958465.99999999,  // end of the year 9999 as a date
                                   -693594.0};        // start of the year 1 as a date
    const uint8_t pick = in.byte();
    if (pick < std::size(edges)) return edges[pick];
    // Copying raw bits reaches every double, including subnormals and NaNs with arbitrary
    // payloads, without the undefined behaviour of a pointer cast.
    const uint64_t bits = in.u64();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

GridAlignment fuzzAlignment(FuzzInput& in) { return static_cast<GridAlignment>(in.below(4)); }

GridCellLook fuzzLook(FuzzInput& in) {
    GridCellLook look;
    look.backColor = static_cast<int32_t>(in.u32());
    look.textColor = static_cast<int32_t>(in.u32());
    static const int32_t charsets[] = {0, 162, 1, 2, 128, 161, 177, 178, 186, 204, 222, 238, 255};
    const uint8_t cs = in.byte();
    look.font.charset = cs < std::size(charsets) ? charsets[cs] : cs;
    look.font.style = in.byte();
    // Half of the byte values give a size from 0 to 71; the others allow zero, negative and huge
    // sizes.
    look.font.size = (in.byte() & 0x80) ? fuzzInt32(in) : in.below(72);
    if (in.flag()) look.font.name = in.bytes(in.below(48));
    return look;
}

}  // namespace

// No branch returns more than maxBytes, which the grid constructor relies on when it subtracts the
// size from its budget. Exhausted input takes case 0 and yields an empty text.
std::string fuzzText(FuzzInput& in, size_t maxBytes) {
    switch (in.below(4)) {
        case 0:
            return in.bytes(std::min<size_t>(in.below(32), maxBytes));
        case 1:
            return in.bytes(std::min<size_t>(in.below(2048), maxBytes));
        case 2: {
            const size_t length = std::min<size_t>(in.below(FuzzGrid::kMaxTextBytes + 1), maxBytes);
            std::string pattern = in.bytes(1 + in.below(8));
            // An empty pattern, left when the input has run out, would keep the loop below from
            // ever ending. The length comes from sizeof because the fallback holds a zero byte,
            // where strlen would stop after one character.
            if (pattern.empty()) pattern.assign(kFallbackPattern, sizeof kFallbackPattern - 1);
            std::string text;
            text.reserve(length);
            while (text.size() < length)
                text.append(pattern, 0, std::min(pattern.size(), length - text.size()));
            return text;
        }
        default: {
            const std::string t = kAwkwardTexts[in.below(std::size(kAwkwardTexts))];
            return t.substr(0, maxBytes);
        }
    }
}

common::Value fuzzValue(FuzzInput& in) {
    using common::Value;
    switch (in.below(13)) {
        case 0:
            return Value::null();
        case 1:
            return Value::empty();
        case 2:
            return Value(fuzzInt32(in));
        case 3:
            return Value(fuzzInt64(in));
        case 4:
            return Value(fuzzDouble(in));
        case 5:
            return Value(common::Currency{fuzzInt64(in)});
        case 6:
            return Value(common::Date{fuzzDouble(in)});
        case 7:
            return Value(fuzzText(in, 4096));
        case 8: {
            std::u16string wide;
            const size_t n = in.below(64);
            // Ends early with the input, so the text may be shorter than n. The units are
            // arbitrary, so unpaired surrogates can occur.
            for (size_t i = 0; i < n && !in.empty(); ++i) wide.push_back(in.u16());
            return Value(wide);
        }
        case 9:
            return Value(in.flag());
        case 10: {
            common::TimeStamp t;
            // The fields are drawn independently with no calendar check: the year runs from -100
            // to 65435, and month to second each cover the full signed byte.
            t.year = static_cast<int>(in.u16()) - 100;
            t.month = static_cast<int8_t>(in.byte());
            t.day = static_cast<int8_t>(in.byte());
            t.hour = static_cast<int8_t>(in.byte());
            t.minute = static_cast<int8_t>(in.byte());
            t.second = static_cast<int8_t>(in.byte());
            t.fraction = fuzzInt32(in);
            return Value(t);
        }
        case 11:
            // Brace initialisation evaluates left to right, so the 64-bit number is always read
            // before the 0 to 18; with function arguments the order would be up to the compiler.
            return Value(common::Decimal{fuzzInt64(in), static_cast<int>(in.below(19))});
        default:
            return Value(common::Bytes{in.bytes(in.below(64))});
    }
}

// The order of the reads is the input format: adding, removing or moving one changes what saved
// inputs decode to. Columns come first, then their on-screen order, then the rows.
FuzzGrid::FuzzGrid(FuzzInput& in) {
    const int columnCount = static_cast<int>(in.below(kMaxColumns + 1));
    headerShown_ = !in.flag();
    gridLines_ = static_cast<GridLines>(in.below(4));
    nativeFormat = in.flag();
    separator = fuzzText(in, 16);
    beginString = fuzzText(in, 16);
    endString = fuzzText(in, 16);

    size_t budget = kTextBudget;
    auto text = [&](size_t limit) {
        std::string t = fuzzText(in, std::min(limit, budget));
        // Cannot wrap below zero, as the text was limited to the budget. Once it is zero, later
        // texts come back empty but still consume input.
        budget -= t.size();
        return t;
    };
    for (int c = 0; c < columnCount; ++c) {
        FuzzColumn col;
        col.caption = text(kMaxTextBytes);
        col.headerAlignment = fuzzAlignment(in);
        col.editorAlignment = fuzzAlignment(in);
        col.editorKind = static_cast<GridEditorKind>(in.below(7));
        col.headerLook = fuzzLook(in);
        col.contentLook = in.flag() ? fuzzLook(in) : col.headerLook;
        columns_.push_back(col);
        // Most columns are shown; some are hidden.
        if (in.byte() < 240) {
            const uint8_t w = in.byte();
            // Bytes 0 to 229 give widths 1 to 230, 230 to 249 any 32-bit number including negative
            // ones, and 250 to 255 multiples of 1000, so 252 gives 2000.
            const int width = w < 230 ? 1 + w : w < 250 ? fuzzInt32(in) : (w - 250) * 1000;
            // A hidden column gets no entry here but keeps its place in columns_ and its cells, so
            // c stays the index for texts and values whatever the visual order.
            headers_.push_back({c, width});
        }
    }
    // Columns moved on screen: a few swaps of the visual order.
    const uint32_t swaps = headers_.size() > 1 ? in.below(8) : 0;
    for (uint32_t i = 0; i < swaps; ++i) {
        const size_t a = in.below(static_cast<uint32_t>(headers_.size()));
        const size_t b = in.below(static_cast<uint32_t>(headers_.size()));
        std::swap(headers_[a], headers_[b]);
    }
    // Keeps columns times rows within kMaxCells: 300 columns allow 13 rows. Without columns the
    // division is impossible and rows consume no input, so the 16 bounds the loop below.
    const size_t maxRows = columnCount == 0 ? 16 : kMaxCells / static_cast<size_t>(columnCount);
    const size_t rows = std::min<size_t>(in.below(256), maxRows);
    // The input is checked only between rows: a row once begun is completed, its leftover cells
    // becoming empty texts and null values.
    for (size_t r = 0; r < rows && !in.empty(); ++r) {
        std::vector<std::string> rowTexts;
        std::vector<common::Value> rowValues;
        for (int c = 0; c < columnCount; ++c) {
            rowTexts.push_back(text(kMaxTextBytes));
            rowValues.push_back(in.flag() ? common::Value(rowTexts.back()) : fuzzValue(in));
        }
        texts_.push_back(std::move(rowTexts));
        values_.push_back(std::move(rowValues));
    }
}

std::string exportExtension(int kind) {
    switch (kind) {
        case 1:
            return "xls";
        case 2:
            return "html";
        case 3:
            return "xml";
        default:
            return "txt";
    }
}

void exportGrid(const exports::ExportEnvironment& environment, int kind,
                const std::string& fileName, FuzzGrid& grid) {
    exports::ExportOptions options;
    options.useNativeFormat = kind == 1 && grid.nativeFormat;  // the workbook only
    options.separator = grid.separator;
    options.beginString = grid.beginString;
    options.endString = grid.endString;
    // Kinds 1 to 3 are cast directly, so these numbers must match the enum; any other number means
    // text, as in exportExtension().
    exports::exportGrid(
        environment,
        kind >= 1 && kind <= 3 ? static_cast<exports::ExportKind>(kind) : exports::ExportKind::Text,
        fileName, &grid, options);
}

}  // namespace sqlc::fuzz
