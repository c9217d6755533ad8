// Storage of the cells' value bytes in large shared blocks, so that a table of
// a million cells costs no allocation per cell.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace sqlc::writers {

class CellDataArena {
  public:
    // Where a cell's bytes are; size 0 means no data.
    struct Ref {
        uint32_t block = 0;
        uint32_t offset = 0;
        uint32_t size = 0;
    };

    // Copies the bytes in; bytes stored earlier stay where they are.
    Ref store(std::string_view bytes);
    std::string_view view(Ref ref) const {
        if (ref.size == 0) return {};
        return std::string_view(blocks_[ref.block].bytes.get() + ref.offset, ref.size);
    }
    // Frees every block.
    void clear();

  private:
    static constexpr size_t kBlockSize = size_t{2} << 20;

    struct FreeBlock {
        void operator()(char* p) const noexcept;
    };
    struct Block {
        std::unique_ptr<char[], FreeBlock> bytes;
        size_t capacity = 0;
        size_t used = 0;
    };
    std::vector<Block> blocks_;
};

}  // namespace sqlc::writers
