// Record lists of the workbook globals and the sheet.
#include "export/writers/XlsRecordList.h"

#include <algorithm>

#include "export/ExportCellStyle.h"
#include "export/writers/BiffStreamWriter.h"

namespace sqlc::writers {

int XlsRecordList::add(std::span<const uint8_t> body) {
    const uint32_t hash = deduplicate_ ? exports::styleHash(body.data(), body.size()) : 0;
    if (deduplicate_) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            // The length is compared before the bytes, so std::equal cannot run past the end of
            // bytes_.
            if (e.hash == hash && e.length == body.size() &&
                std::equal(body.begin(), body.end(), bytes_.begin() + e.offset)) {
                return static_cast<int>(i);
            }
        }
    }
    // The entry takes its offset from bytes_.size(), so it has to be added before the body's bytes
    // are.
    entries_.push_back(
        {static_cast<uint32_t>(bytes_.size()), static_cast<uint16_t>(body.size()), hash});
    bytes_.insert(bytes_.end(), body.begin(), body.end());
    return static_cast<int>(entries_.size() - 1);
}

// The span points into bytes_, so an add() that grows the block invalidates it. An index out of
// range throws std::out_of_range.
std::span<const uint8_t> XlsRecordList::body(int index) const {
    const Entry& e = entries_.at(static_cast<size_t>(index));
    return {bytes_.data() + e.offset, e.length};
}

// Records go out in index order, so an index from add() is also the record's position among those
// written.
void XlsRecordList::write(BiffStreamWriter& out) const {
    for (const Entry& e : entries_)
        out.record(id_, std::span<const uint8_t>(bytes_.data() + e.offset, e.length));
}

}  // namespace sqlc::writers
