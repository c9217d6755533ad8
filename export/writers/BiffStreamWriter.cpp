// Buffered record output of the workbook stream.
#include "export/writers/BiffStreamWriter.h"

#include <ostream>

#include "export/ExportDataError.h"
#include "export/ExportMessages.h"
#include "export/writers/BiffByteWriter.h"

namespace sqlc::writers {
namespace {
constexpr size_t kBufferSize = 256 * 1024;
}

BiffStreamWriter::BiffStreamWriter(std::ostream* out) : out_(out) { buffer_.reserve(kBufferSize); }

// Unflushed bytes are dropped: a writer that is destroyed without flush() was
// abandoned because of an error, and its output is discarded anyway.
BiffStreamWriter::~BiffStreamWriter() = default;

void BiffStreamWriter::record(uint16_t id, std::span<const uint8_t> body) {
    if (buffer_.size() + 4 + body.size() > kBufferSize) flush();
    const size_t at = buffer_.size();
    buffer_.resize(at + 4);
    BiffByteWriter::storeU16(buffer_.data() + at, id);
    BiffByteWriter::storeU16(buffer_.data() + at + 2, static_cast<uint32_t>(body.size()));
    buffer_.insert(buffer_.end(), body.begin(), body.end());
    position_ += 4 + body.size();
}

void BiffStreamWriter::flush() {
    if (out_ != nullptr && !buffer_.empty()) {
        out_->write(reinterpret_cast<const char*>(buffer_.data()),
                    static_cast<std::streamsize>(buffer_.size()));
        if (!*out_) throw exports::ExportDataError(std::string(exports::messages::kWorkbookWriteError));
    }
    buffer_.clear();
}

}  // namespace sqlc::writers
