// libFuzzer target: blob references read from blob files of any length,
// including files that another program shortens, empties or rewrites after
// they were opened. Every read must return exactly the bytes the file holds
// at that moment or refuse the reference with a ScriptError; anything else
// (wrong bytes, a signal, a sanitizer report) is a finding.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/WorkFolder.h"
#include "script/MappedBlobFile.h"
#include "script/ScriptError.h"

using sqlc::fuzz::FuzzInput;
using sqlc::script::MappedBlobFile;
using sqlc::script::ScriptError;

namespace {

std::string workFile() { return sqlc::fuzz::makeWorkFolder("sqlc-fuzz-blob") + "/veri.lob"; }

void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

// File contents: raw input, or a generated run for sizes the input cannot
// spell out: several pages, past the 16-bit boundary, now and then megabytes.
std::string content(FuzzInput& in) {
    if (in.flag()) return in.bytes(in.u16() % 512);
    const uint32_t bound = in.byte() == 0xFF ? (3u << 20) : 70000u;
    const size_t length = in.u32() % bound;
    std::string period(251, '\0');
    for (size_t i = 0; i < period.size(); ++i) period[i] = static_cast<char>(i * 131);
    std::string bytes;
    bytes.reserve(length + period.size());
    while (bytes.size() < length) bytes += period;
    bytes.resize(length);
    return bytes;
}

// Reads and checks against what the file holds now.
void check(const MappedBlobFile& file, const std::string& now, int64_t offset, int64_t length,
           const std::string& name) {
    const bool inside = file.view() != nullptr && offset >= 0 && length >= 0 &&
                        offset <= static_cast<int64_t>(now.size()) &&
                        length <= static_cast<int64_t>(now.size()) - offset;
    try {
        const std::string got = file.read(offset, length, name);
        if (!inside || got != now.substr(static_cast<size_t>(offset), static_cast<size_t>(length)))
            __builtin_trap();
    } catch (const ScriptError&) {
        if (inside) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = workFile();
    FuzzInput in(data, size);
    std::string now = content(in);
    writeFile(path, now);
    MappedBlobFile file(path);
    if (file.size() != static_cast<int64_t>(now.size())) __builtin_trap();

    // Another program changes the file after it was opened.
    switch (in.below(4)) {
        case 1:  // shortened
            now.resize(now.empty() ? 0 : in.u32() % now.size());
            if (::truncate(path.c_str(), static_cast<off_t>(now.size())) != 0) std::abort();
            break;
        case 2:  // rewritten in place with other bytes, longer or shorter
            now = in.bytes(in.u16() % 256) + std::string(in.u16() % 9000, '\x01');
            writeFile(path, now);
            break;
        case 3:  // emptied
            now.clear();
            writeFile(path, now);
            break;
        default:
            break;
    }

    // Ranges given as numbers, then parameter names, one per line.
    for (int i = in.below(4); i > 0; --i) {
        const auto offset = static_cast<int64_t>(in.u64() >> in.below(64));
        const auto length = static_cast<int64_t>(in.u64() >> in.below(64));
        check(file, now, offset, length, "hFUZZ");
    }
    const std::string names = in.rest();
    size_t start = 0;
    while (start <= names.size()) {
        size_t end = names.find('\n', start);
        if (end == std::string::npos) end = names.size();
        const std::string name = names.substr(start, end - start);
        MappedBlobFile::hexToInt(name);
        if (const auto ref = MappedBlobFile::parseReference(name))
            check(file, now, ref->offset, ref->length, name);
        start = end + 1;
    }
    return 0;
}
