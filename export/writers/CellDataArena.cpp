// Block storage of cell bytes: appends to the last block, starts a new block
// when it is full, and gives a piece larger than a block a block of its own.
#include "export/writers/CellDataArena.h"

#include <cstring>
#include <stdexcept>

#include "export/writers/LargeBlockAllocator.h"

namespace sqlc::writers {

CellDataArena::Ref CellDataArena::store(std::string_view bytes) {
    if (bytes.empty()) return {};
    if (bytes.size() > UINT32_MAX) throw std::length_error("Cell value too large");
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < bytes.size()) {
        Block block;
        block.capacity = bytes.size() > kBlockSize ? bytes.size() : kBlockSize;
        block.bytes.reset(static_cast<char*>(allocateLargeBlock(block.capacity)));
        blocks_.push_back(std::move(block));
    }
    Block& block = blocks_.back();
    std::memcpy(block.bytes.get() + block.used, bytes.data(), bytes.size());
    const Ref ref{static_cast<uint32_t>(blocks_.size() - 1), static_cast<uint32_t>(block.used),
                  static_cast<uint32_t>(bytes.size())};
    block.used += bytes.size();
    return ref;
}

void CellDataArena::clear() { blocks_.clear(); }

void CellDataArena::FreeBlock::operator()(char* p) const noexcept { freeLargeBlock(p); }

}  // namespace sqlc::writers
