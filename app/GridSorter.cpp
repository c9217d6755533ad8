// Sort keys made once per row (the collation's key for texts), then a
// stable sort of the row numbers.
#include "app/GridSorter.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>

#include "app/QtText.h"
#include "common/CodePage.h"
#include "core/ValueOrder.h"

namespace sqlc::app {

namespace {
// Rows and comparisons between two looks at the cancel flag.
constexpr int kCancelStride = 4096;
}  // namespace

std::vector<int> sortedRowOrder(const core::ResultGrid& grid, int column, bool descending,
                                const core::RunControl& control) {
    const int rows = grid.rowCount();
    const std::size_t field = static_cast<std::size_t>(grid.columns()[column].fieldIndex);
    // Turkish whatever the session's locale: the program's texts are Turkish.
    QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    std::vector<common::Value> values;
    values.reserve(static_cast<std::size_t>(rows));
    std::vector<QCollatorSortKey> textKeys;
    std::vector<int> keyOf(static_cast<std::size_t>(rows), -1);  // row -> its text key
    for (int r = 0; r < rows; ++r) {
        if (r % kCancelStride == 0) control.checkCancelled();
        common::Value v = grid.query().value(static_cast<std::size_t>(r), field);
        if (core::isText(v)) {
            keyOf[r] = static_cast<int>(textKeys.size());
            textKeys.push_back(collator.sortKey(
                v.kind() == common::Value::Kind::Text8
                    ? fromUtf8(v.asText8())
                    : QString::fromStdU16String(v.asText16())));
        }
        values.push_back(std::move(v));
    }
    std::vector<int> order(static_cast<std::size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    int comparisons = 0;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (++comparisons % kCancelStride == 0) control.checkCancelled();
        const int ka = keyOf[a], kb = keyOf[b];
        const int c = ka >= 0 && kb >= 0 ? textKeys[ka].compare(textKeys[kb])
                                         : core::compareValues(values[a], values[b]);
        return descending ? c > 0 : c < 0;
    });
    return order;
}

}  // namespace sqlc::app
