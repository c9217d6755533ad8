// Encoding and decoding of the compact rows.
#include "db/CompactRows.h"

#include <algorithm>
#include <cstring>

#include "db/DatabaseError.h"

namespace sqlc::db {

namespace {

using common::Value;
using K = Value::Kind;

// Packs fetched rows into byte runs and decodes them on demand. reset must come first: it derives
// from the fields where each column lies, and append, value and readRow all rely on that layout.
// append encodes a row in scratch_, copies it into a shared block and records its address. Those
// addresses stay valid until clear or reset, because blocks are neither moved nor freed before
// then.
constexpr std::size_t kBlockBytes = std::size_t(1) << 20;

// Slots follow each other without padding, so a number may lie at an address its type is not
// aligned for. Copying the bytes avoids an unaligned access; get does the same on the way back.
template <class T>
void put(unsigned char* at, T v) {
    std::memcpy(at, &v, sizeof v);
}

template <class T>
T get(const unsigned char* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

CompactRows::Slot slotFor(const FieldInfo& field) {
    using S = CompactRows::Slot;
    // TIME shares the slot of TIMESTAMP because both need the fraction of a day. Character columns
    // marked as octets are bytes rather than text.
    switch (field.type) {
        case FieldType::SmallInt:
            return S::Int16;
        case FieldType::Integer:
            return S::Int32;
        case FieldType::BigInt:
            return S::Int64;
        case FieldType::Numeric:
            return S::Decimal;
        case FieldType::Float:
            return S::Float;
        case FieldType::Double:
            return S::Double;
        case FieldType::Date:
            return S::Day;
        case FieldType::Time:
        case FieldType::TimeStamp:
            return S::DateTime;
        case FieldType::Boolean:
            return S::Bool;
        case FieldType::BlobBinary:
            return S::Bytes;
        case FieldType::Char:
        case FieldType::VarChar:
            return field.octets ? S::Bytes : S::Text;
        case FieldType::BlobText:
            break;
    }
    return S::Text;
}

// The widths must match the types encodeFixed writes and value reads, or neighbouring slots would
// overlap. Zero marks a slot of variable length, and reset relies on that.
std::size_t fixedWidth(CompactRows::Slot slot) {
    using S = CompactRows::Slot;
    switch (slot) {
        case S::Int16:
            return 2;
        case S::Int32:
        case S::Float:
        case S::Day:
            return 4;
        case S::Int64:
        case S::Decimal:
        case S::Double:
        case S::DateTime:
            return 8;
        case S::Bool:
            return 1;
        case S::Text:
        case S::Bytes:
            break;
    }
    return 0;
}

// Lengths are written seven bits to a byte, low bits first.
void appendLength(std::string& out, std::size_t n) {
    // 300 is written as 0xAC 0x02: the low seven bits (44) with the continuation bit, then 2. A
    // length of zero still takes one byte, so an empty text has an entry where a null has none.
    while (n >= 0x80) {
        out += static_cast<char>((n & 0x7F) | 0x80);
        n >>= 7;
    }
    out += static_cast<char>(n);
}

// Leaves `p` on the first byte after the length, which is where the text starts. For 0xAC 0x02 it
// gives 44 + (2 << 7) = 300.
std::size_t readLength(const unsigned char*& p) {
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char b = *p++;
        n |= static_cast<std::size_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return n;
    }
}

[[noreturn]] void kindMismatch() {
    throw DatabaseError("A fetched value does not match the type of its column");
}

}  // namespace

void CompactRows::reset(const std::vector<FieldInfo>& fields) {
    // Stored rows can only be read with the layout they were written in, so they go before the
    // columns change.
    clear();
    columns_.clear();
    // One bit per column, rounded up to whole bytes: nine columns need two.
    bitmapBytes_ = (fields.size() + 7) / 8;
    std::size_t offset = bitmapBytes_;
    for (const FieldInfo& f : fields) {
        Column c;
        c.slot = slotFor(f);
        c.scale = f.scale;
        c.variable = fixedWidth(c.slot) == 0;
        // For SMALLINT, VARCHAR, DATE the bitmap takes byte 0, the SMALLINT starts at 1, the DATE
        // at 3, and fixedEnd_ is 7. The VARCHAR adds no width, and its offset is not used for
        // reading.
        c.offset = static_cast<uint32_t>(offset);
        offset += fixedWidth(c.slot);
        columns_.push_back(c);
    }
    fixedEnd_ = offset;
}

void CompactRows::clear() {
    rows_.clear();
    rows_.shrink_to_fit();
    // The row addresses point into these blocks, so both lists are emptied together. With
    // freeBytes_ at zero the next row starts a new block.
    blocks_.clear();
    blockBytes_ = 0;
    free_ = nullptr;
    freeBytes_ = 0;
}

unsigned char* CompactRows::reserve(std::size_t bytes) {
    // A row is never split: when it does not fit, the rest of the current block is given up. A row
    // larger than 1 MiB gets a block of exactly its own size.
    if (bytes > freeBytes_) {
        const std::size_t size = std::max(bytes, kBlockBytes);
        blocks_.push_back(std::make_unique<unsigned char[]>(size));
        blockBytes_ += size;
        free_ = blocks_.back().get();
        freeBytes_ = size;
    }
    unsigned char* at = free_;
    free_ += bytes;
    freeBytes_ -= bytes;
    return at;
}

void CompactRows::encodeFixed(const Column& c, const Value& v, unsigned char* at) const {
    switch (c.slot) {
        case Slot::Int16:
            // A SMALLINT is fetched as an Int32, so its range is tested by casting there and back:
            // 40000 would become -25536 and is refused.
            if (v.kind() != K::Int32 || v.asInt32() != static_cast<int16_t>(v.asInt32()))
                kindMismatch();
            put<int16_t>(at, static_cast<int16_t>(v.asInt32()));
            return;
        case Slot::Int32:
            if (v.kind() != K::Int32) kindMismatch();
            put<int32_t>(at, v.asInt32());
            return;
        case Slot::Int64:
            if (v.kind() != K::Int64) kindMismatch();
            put<int64_t>(at, v.asInt64());
            return;
        case Slot::Decimal:
            // The scale is kept once for the column and not with the row; a value of another scale
            // would come back as a different number.
            if (v.kind() != K::Decimal || v.get<common::Decimal>().scale != c.scale) kindMismatch();
            put<int64_t>(at, v.get<common::Decimal>().unscaled);
            return;
        case Slot::Float: {
            if (v.kind() != K::Double) kindMismatch();
            const float f = static_cast<float>(v.asDouble());
            // Only a double that survives the trip through float is accepted: 0.5 does, 0.1 does
            // not. NaN differs even from itself, so `f == f` exempts it from the test.
            if (static_cast<double>(f) != v.asDouble() && f == f) kindMismatch();
            put<float>(at, f);
            return;
        }
        case Slot::Double:
            if (v.kind() != K::Double) kindMismatch();
            put<double>(at, v.asDouble());
            return;
        case Slot::Day: {
            if (v.kind() != K::Date) kindMismatch();
            const double days = v.get<common::Date>().days;
            const int32_t whole = static_cast<int32_t>(days);
            // A day with a fraction, such as 45000.5, would lose its time in this slot and is
            // refused.
            if (static_cast<double>(whole) != days) kindMismatch();
            put<int32_t>(at, whole);
            return;
        }
        case Slot::DateTime:
            if (v.kind() != K::Date) kindMismatch();
            put<double>(at, v.get<common::Date>().days);
            return;
        case Slot::Bool:
            if (v.kind() != K::Bool) kindMismatch();
            *at = v.asBool() ? 1 : 0;
            return;
        case Slot::Text:
        // append writes these itself, after the fixed part.
        case Slot::Bytes:
            return;
    }
}

void CompactRows::append(const std::vector<Value>& row) {
    if (row.size() != columns_.size()) kindMismatch();
    // Zeroing the fixed part clears every null bit and leaves the slot of a null value at zero.
    // Nothing reaches the blocks until the whole row is encoded, so a mismatch halfway leaves the
    // stored rows as they were.
    scratch_.assign(fixedEnd_, '\0');
    auto* fixed = reinterpret_cast<unsigned char*>(scratch_.data());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const Value& v = row[i];
        if (v.isNull()) {
            // Column 10 has bit 2 of byte 1. isNull, value, variablePart and readRow test the same
            // bit.
            fixed[i / 8] |= static_cast<unsigned char>(1u << (i % 8));
            continue;
        }
        const Column& c = columns_[i];
        if (!c.variable) {
            encodeFixed(c, v, fixed + c.offset);
            continue;
        }
        const bool text = c.slot == Slot::Text;
        if (v.kind() != (text ? K::Text8 : K::Bytes)) kindMismatch();
        const std::string& bytes = text ? v.asText8() : v.get<common::Bytes>().data;
        appendLength(scratch_, bytes.size());
        scratch_ += bytes;
        // Growing scratch_ may have moved its buffer, so the pointer to the fixed part is taken
        // again before the next column uses it.
        fixed = reinterpret_cast<unsigned char*>(scratch_.data());
    }
    unsigned char* at = reserve(scratch_.size());
    std::memcpy(at, scratch_.data(), scratch_.size());
    rows_.push_back(at);
}

bool CompactRows::isNull(std::size_t row, std::size_t column) const {
    return (rowStart(row)[column / 8] >> (column % 8)) & 1;
}

const unsigned char* CompactRows::variablePart(const unsigned char* row, std::size_t column) const {
    const unsigned char* p = row + fixedEnd_;
    for (std::size_t i = 0; i < column; ++i) {
        // Fixed columns and nulls have no bytes in the variable part. Skipping anything append
        // wrote, or the reverse, would put every later text of the row out of step.
        if (!columns_[i].variable || ((row[i / 8] >> (i % 8)) & 1)) continue;
        const std::size_t n = readLength(p);
        p += n;
    }
    return p;
}

Value CompactRows::value(std::size_t row, std::size_t column) const {
    const unsigned char* r = rowStart(row);
    // The null test has to come first, as a null's slot holds zero and would read as a real value.
    if ((r[column / 8] >> (column % 8)) & 1) return Value::null();
    const Column& c = columns_[column];
    const unsigned char* at = r + c.offset;
    switch (c.slot) {
        case Slot::Int16:
            // Widened back to Int32, the kind in which the value was appended.
            return Value(int32_t{get<int16_t>(at)});
        case Slot::Int32:
            return Value(get<int32_t>(at));
        case Slot::Int64:
            return Value(get<int64_t>(at));
        case Slot::Decimal:
            return Value(common::Decimal{get<int64_t>(at), c.scale});
        case Slot::Float:
            return Value(double{get<float>(at)});
        case Slot::Double:
            return Value(get<double>(at));
        case Slot::Day:
            return Value(common::Date{static_cast<double>(get<int32_t>(at))});
        case Slot::DateTime:
            return Value(common::Date{get<double>(at)});
        case Slot::Bool:
            return Value(*at != 0);
        case Slot::Text:
        case Slot::Bytes:
            break;
    }
    const unsigned char* p = variablePart(r, column);
    const std::size_t n = readLength(p);
    // The length is given explicitly, so zero bytes inside the data survive.
    std::string bytes(reinterpret_cast<const char*>(p), n);
    if (c.slot == Slot::Text) return Value(std::move(bytes));
    return Value(common::Bytes{std::move(bytes)});
}

void CompactRows::readRow(std::size_t row, std::vector<Value>& out) const {
    out.resize(columns_.size());
    const unsigned char* r = rowStart(row);
    // One pointer walks the variable part once for the whole row; calling value for each text
    // would start again from the first column every time.
    const unsigned char* p = r + fixedEnd_;  // the next variable part
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const Column& c = columns_[i];
        if (!c.variable || ((r[i / 8] >> (i % 8)) & 1)) {
            // value does not move `p`, which is right here: neither a fixed slot nor a null takes
            // up space in the variable part.
            out[i] = value(row, i);
            continue;
        }
        const std::size_t n = readLength(p);
        std::string bytes(reinterpret_cast<const char*>(p), n);
        p += n;
        out[i] =
            c.slot == Slot::Text ? Value(std::move(bytes)) : Value(common::Bytes{std::move(bytes)});
    }
}

std::size_t CompactRows::bytesUsed() const {
    // Only the free rest of the current block is subtracted, so the ends given up in earlier
    // blocks count as used.
    return blockBytes_ - freeBytes_ + rows_.capacity() * sizeof(const unsigned char*);
}

}  // namespace sqlc::db
