// Helpers of the workbook writer tests: hex byte tables and the records of a
// written workbook stream; files and readers come from tests/support.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Files.h"

namespace sqlc::writers::test {

using Bytes = std::vector<uint8_t>;

// "00 06 0A" -> bytes; spaces and line breaks are ignored.
inline Bytes hex(const std::string& text) {
    Bytes out;
    int half = -1;
    for (char ch : text) {
        int v;
        if (ch >= '0' && ch <= '9')
            v = ch - '0';
        else if (ch >= 'A' && ch <= 'F')
            v = ch - 'A' + 10;
        else if (ch >= 'a' && ch <= 'f')
            v = ch - 'a' + 10;
        else
            continue;
        if (half < 0)
            half = v;
        else {
            out.push_back(static_cast<uint8_t>(half * 16 + v));
            half = -1;
        }
    }
    return out;
}

inline std::string toHex(const Bytes& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) s.push_back(' ');
        s.push_back(digits[bytes[i] >> 4]);
        s.push_back(digits[bytes[i] & 15]);
    }
    return s;
}

inline uint32_t le32(const Bytes& b, size_t at) {
    return uint32_t(b.at(at)) | (uint32_t(b.at(at + 1)) << 8) | (uint32_t(b.at(at + 2)) << 16) |
           (uint32_t(b.at(at + 3)) << 24);
}
inline uint16_t le16(const Bytes& b, size_t at) { return uint16_t(b.at(at) | (b.at(at + 1) << 8)); }

inline Bytes readFile(const std::filesystem::path& path) {
    const std::string bytes = testsupport::readFile(path);
    return Bytes(bytes.begin(), bytes.end());
}

using testsupport::TempFolder;

struct Record {
    uint16_t id;
    Bytes body;
};

// The workbook stream of a written file: its size is in the directory's
// second entry, and the stream fills the end of the file.
// The "Workbook" stream: directory entry 1 (sector 1) gives its start and
// size. A small stream is the root's mini stream, which starts at sector 3.
inline Bytes workbookStream(const Bytes& file) {
    const uint32_t size = le32(file, 1024 + 128 + 120);
    const uint32_t start = le32(file, 1024 + 128 + 116);
    const size_t offset = size < 4096 ? 2048 : (size_t(start) + 1) * 512;
    if (offset + size > file.size()) throw std::runtime_error("stream runs past the file");
    return Bytes(file.begin() + offset, file.begin() + offset + size);
}

inline std::vector<Record> parseRecords(const Bytes& stream) {
    std::vector<Record> out;
    size_t at = 0;
    while (at + 4 <= stream.size()) {
        const uint16_t id = le16(stream, at);
        const uint16_t len = le16(stream, at + 2);
        if (at + 4 + len > stream.size()) throw std::runtime_error("record runs past the stream");
        out.push_back({id, Bytes(stream.begin() + at + 4, stream.begin() + at + 4 + len)});
        at += 4 + len;
    }
    if (at != stream.size()) throw std::runtime_error("trailing bytes after the last record");
    return out;
}

}  // namespace sqlc::writers::test
