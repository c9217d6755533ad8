// Writes BIFF records (id, length, body) to an output stream through a large
// buffer and counts the bytes written; the only place a record header is made.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <vector>

#include "export/writers/BiffRecords.h"

namespace sqlc::writers {

class BiffStreamWriter {
  public:
    // out may be null: the records are then only counted.
    explicit BiffStreamWriter(std::ostream* out);
    ~BiffStreamWriter();
    BiffStreamWriter(const BiffStreamWriter&) = delete;
    BiffStreamWriter& operator=(const BiffStreamWriter&) = delete;

    static constexpr uint64_t recordSize(size_t bodySize) { return 4 + bodySize; }

    void record(uint16_t id, std::span<const uint8_t> body);
    void record(uint16_t id, const std::vector<uint8_t>& body) {
        record(id, std::span<const uint8_t>(body));
    }
    void record(uint16_t id, const BiffCellBody& body) { record(id, body.span()); }

    // Bytes written since construction.
    uint64_t position() const { return position_; }
    // Hands the buffered bytes to the stream; raises ExportDataError when it fails.
    void flush();

  private:
    std::ostream* out_;
    std::vector<uint8_t> buffer_;
    uint64_t position_ = 0;
};

}  // namespace sqlc::writers
