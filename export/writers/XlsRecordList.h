// Bodies of one record id (FONT, XF, COLINFO, ROW) kept in one byte block;
// the de-duplicating kind hands back the index of an equal body already held.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sqlc::writers {

class BiffStreamWriter;

class XlsRecordList {
  public:
    XlsRecordList(uint16_t id, bool deduplicate) : id_(id), deduplicate_(deduplicate) {}

    // The index of the body in the list: an equal one's (same hash, same
    // bytes) when the list de-duplicates, else the new entry's.
    int add(std::span<const uint8_t> body);

    uint16_t id() const { return id_; }
    int count() const { return static_cast<int>(entries_.size()); }
    std::span<const uint8_t> body(int index) const;
    // Bytes the list takes in the stream: 4 + length per body.
    uint64_t streamSize() const { return 4 * entries_.size() + bytes_.size(); }
    void write(BiffStreamWriter& out) const;

  private:
    struct Entry {
        uint32_t offset;
        uint16_t length;
        uint32_t hash;
    };
    uint16_t id_;
    bool deduplicate_;
    std::vector<uint8_t> bytes_;
    std::vector<Entry> entries_;
};

}  // namespace sqlc::writers
