// UTF-8 and UTF-16 by hand; single-byte character sets by tables built once
// from iconv (they are on the hot paths: fetch, scripts, exports); the East
// Asian multi-byte sets through iconv directly.
#include "common/CodePage.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace sqlc::common {

// ---- UTF-8 and UTF-16 -------------------------------------------------------

void appendUtf8(std::string& out, char32_t cp) {
    // Surrogates are not refused here and would come out as bytes that sequenceAt rejects, so
    // callers replace them first, as utf16ToUtf8 does.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // The high bits go into the lead byte and the low six into the continuation byte: U+011F
        // gives C0 | 4 = C4, then 80 | 1F = 9F.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {
// Length of the valid sequence starting at i (0 when it is not valid) and its
// code point.
size_t sequenceAt(std::string_view s, size_t i, char32_t& cp) {
    // The caller must pass i inside the text. On failure cp is left unset, so only the returned
    // length tells whether it may be read.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    // n counts the continuation bytes, not the whole sequence, and v starts with the payload bits
    // of the lead byte.
    size_t n;
    char32_t v;
    if ((c & 0xE0) == 0xC0) {
        n = 1;
        v = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 2;
        v = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 3;
        v = c & 0x07;
    } else {
        // A continuation byte without a lead, or a byte from F8 up, cannot start a sequence.
        return 0;
    }
    // i + n is the index of the last byte needed, so a sequence cut off by the end of the text is
    // invalid and nothing past the end is read.
    if (i + n >= s.size()) return 0;
    for (size_t k = 1; k <= n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        v = (v << 6) | (cc & 0x3F);
    }
    // Right bit patterns are not enough: overlong forms, surrogates and values above 10FFFF are
    // refused too. C0 80 decodes to 0 with one continuation byte, which is below 80 and so
    // rejected.
    if ((n == 1 && v < 0x80) || (n == 2 && v < 0x800) || (n == 3 && v < 0x10000) || v > 0x10FFFF ||
        (v >= 0xD800 && v <= 0xDFFF)) {
        return 0;
    }
    cp = v;
    return n + 1;
}
}  // namespace

// Moves i forward by at least one byte, so loops over broken text still end. An invalid byte
// yields U+FFFD by itself: a text ending in E2 82 gives two of them. A U+FFFD really present in
// the text returns the same value, so the result alone does not tell the two apart. i must be
// inside the text.
char32_t nextCodePoint(std::string_view text, size_t& i) {
    char32_t cp = 0;
    const size_t n = sequenceAt(text, i, cp);
    if (n == 0) {
        ++i;
        return 0xFFFD;
    }
    i += n;
    return cp;
}

namespace {
// Whether the eight bytes at p are all ASCII.
inline bool asciiWord(const char* p) {
    uint64_t w;
    // Copied rather than read through a cast pointer, because p may have no eight-byte alignment.
    std::memcpy(&w, p, sizeof w);
    return (w & 0x8080808080808080ULL) == 0;
}
}  // namespace

bool isValidUtf8(std::string_view s) {
    const char* d = s.data();
    const size_t n = s.size();
    size_t i = 0;
    char32_t cp;
    // Eight bytes at a time: the ASCII bytes before the first byte with its
    // high bit set are passed in one step, so text that mixes ASCII with
    // letters of two bytes (Turkish, Latin, Greek, Cyrillic) costs one word
    // per letter rather than a test per byte.
    while (i + 8 <= n) {
        uint64_t w;
        std::memcpy(&w, d + i, sizeof w);
        const uint64_t high = w & 0x8080808080808080ULL;
        if (high == 0) {
            i += 8;
            continue;
        }
        // Finds the first non-ASCII byte of the word, which relies on little-endian order, where
        // the first byte in memory is the lowest. With two ASCII bytes before C4 the lowest set
        // bit is number 23, and 23 / 8 = 2 bytes are passed.
        i += static_cast<size_t>(std::countr_zero(high)) / 8;
        const auto c = static_cast<unsigned char>(d[i]);
        // A lead byte of C2 to DF and one continuation byte.
        if (c >= 0xC2 && c <= 0xDF && i + 1 < n &&
            (static_cast<unsigned char>(d[i + 1]) & 0xC0) == 0x80) {
            i += 2;
            continue;
        }
        // Longer sequences and whatever failed the short test come here. C0 and C1 were left out
        // of that test because they only begin overlong forms, which sequenceAt refuses.
        const size_t length = sequenceAt(s, i, cp);
        if (length == 0) return false;
        i += length;
    }
    // Fewer than eight bytes are left, so a word can no longer be loaded without reading past the
    // end.
    while (i < n) {
        if (static_cast<unsigned char>(d[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t length = sequenceAt(s, i, cp);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

namespace {
// The byte of the character at `i` in a single-byte set whose table of bytes
// by code point is `byteOf`, -1 when the set lacks it; `i` is advanced past
// it and `cp` set. Two-byte sequences (the letters of European alphabets)
// are decoded in place.
inline int byteAt(const int16_t* byteOf, std::string_view text, size_t& i, char32_t& cp) {
    const auto c = static_cast<unsigned char>(text[i]);
    // At the end of the text next is 0, which is no continuation byte, so a cut-off sequence goes
    // to nextCodePoint and comes back as U+FFFD.
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (c >= 0xC2 && c <= 0xDF && (next & 0xC0) == 0x80) {
        cp = (static_cast<char32_t>(c & 0x1F) << 6) | (next & 0x3F);
        i += 2;
    } else {
        cp = nextCodePoint(text, i);
    }
    // The first test keeps the index within the table's 65536 entries. U+FFFD is refused outright,
    // since it stands for invalid input as well.
    return cp < 0x10000 && cp != 0xFFFD ? byteOf[cp] : -1;
}
}  // namespace

bool hasNonAscii(std::string_view text) {
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        if (!asciiWord(text.data() + i)) return true;
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) return true;
    }
    return false;
}

size_t utf8Length(std::string_view text) {
    size_t count = 0;
    // The loop header counts one per round, so an invalid byte counts as one character, just as
    // nextCodePoint steps over it.
    for (size_t i = 0; i < text.size(); ++count) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
        } else {
            nextCodePoint(text, i);
        }
    }
    return count;
}

// Returns a view into the caller's text, which must outlive it. The cut falls between characters:
// for "ağb" and a count of 2, i goes from 0 to 1 to 3 and three bytes are returned. A count beyond
// the text's length gives the whole text.
std::string_view utf8Prefix(std::string_view text, size_t count) {
    size_t i = 0;
    for (size_t k = 0; k < count && i < text.size(); ++k) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
        } else {
            nextCodePoint(text, i);
        }
    }
    return text.substr(0, i);
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // Enough for pure ASCII only; other characters take two to four bytes and may make the string
    // grow.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits above 10000: D83D DE00 gives 10000 + (3D << 10) + 200 =
            // 1F600. The second unit is consumed here, so the loop must not see it again.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form.
            cp = 0xFFFD;
        }
        appendUtf8(out, cp);
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char16_t>(c);
            ++i;
            continue;
        }
        const char32_t cp = nextCodePoint(text, i);
        if (cp >= 0x10000) {
            // The reverse of the pairing in utf16ToUtf8: 1F600 less 10000 is F600, whose upper ten
            // bits 3D give D83D and whose lower ten bits 200 give DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

// ---- character sets ------------------------------------------------------------

namespace {

// Owns one conversion descriptor. A conversion iconv does not know raises nothing, so users must
// ask ok() before get(). Copying is forbidden because two owners would close the same descriptor.
class Iconv {
  public:
    // The target set comes first, in the order iconv_open takes them.
    Iconv(const std::string& to, const std::string& from)
        : cd_(iconv_open(to.c_str(), from.c_str())) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

// The code point of one byte of a single-byte set, U+FFFD when undefined.
char32_t decodeByte(iconv_t cd, unsigned char b) {
    char in = static_cast<char>(b);
    char out[8];
    char* inPtr = &in;
    size_t inLeft = 1;
    char* outPtr = out;
    size_t outLeft = sizeof out;
    // Returns the descriptor to its initial state, so that what an earlier byte left behind cannot
    // affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return 0xFFFD;
    const std::string_view utf8(out, sizeof out - outLeft);
    size_t i = 0;
    const char32_t cp = utf8.empty() ? 0xFFFD : nextCodePoint(utf8, i);
    // Accepts the result only when the byte gave exactly one code point; a longer output could not
    // be held as a single table entry.
    return i == utf8.size() ? cp : 0xFFFD;
}

// Converts `bytes` through `cd` into `out` in pieces. On a sequence the
// conversion cannot take, `onStop(offset)` decides: true skips one byte and
// goes on, false stops; the offset of the stop is returned then.
template <typename OnStop>
std::optional<size_t> convertThrough(const Iconv& cd, std::string_view bytes, std::string& out,
                                     OnStop onStop) {
    // iconv's signature wants a non-const pointer, although it does not write to its input.
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buf[4096];
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof buf;
        const size_t rc =
            cd.ok() ? iconv(cd.get(), &in, &inLeft, &o, &oLeft) : static_cast<size_t>(-1);
        // Appended before the result is looked at: iconv may have converted part of the input
        // before it stopped, and that part must not be lost.
        out.append(buf, sizeof buf - oLeft);
        // E2BIG only means that buf is full, so the next round goes on with it emptied. If the
        // descriptor never opened, errno says nothing about this call, hence ok() is asked first,
        // and each byte is then treated as a stop.
        if (rc == static_cast<size_t>(-1) && (!cd.ok() || errno != E2BIG)) {
            const auto at = static_cast<size_t>(in - bytes.data());
            if (!onStop(at)) return at;
            // in stands at the refused byte; stepping over it is what lets the loop end.
            ++in;
            --inLeft;
        }
    }
    return std::nullopt;
}

}  // namespace

struct Charset::Table {
    // Single-byte sets: the UTF-8 of each byte, and the byte of each BMP code
    // point (-1 where the set has none).
    std::array<std::array<char, 4>, 256> utf8{};
    std::array<unsigned char, 256> utf8Size{};
    // Sixteen bits signed, so that the byte values 0 to 255 and the -1 for a missing character
    // both fit.
    std::vector<int16_t> byteOf;
    // Whether every byte below 128 is the ASCII character of the same code.
    bool asciiSame = true;
};

Charset::Charset(std::string name, unsigned id, Form form, unsigned maxBytes, std::string iconvName)
    : name_(std::move(name)),
      id_(id),
      form_(form),
      maxBytes_(maxBytes),
      iconvName_(std::move(iconvName)) {}

Charset::~Charset() { delete table_.load(); }

// The table belongs to the set and is freed by its destructor, so the reference must not outlive
// the set.
const Charset::Table& Charset::table() const {
    // Built once per set on first use; later calls only load the pointer (this
    // is called per cell on the export and fetch paths).
    if (const Table* t = table_.load(std::memory_order_acquire)) return *t;
    // One mutex serves all sets: threads building different tables for the first time wait for
    // each other, but a finished table is reached without it.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    // Another thread may have built the table while this one waited for the lock. The mutex
    // already orders the memory, so a relaxed load is enough here.
    if (const Table* t = table_.load(std::memory_order_relaxed)) return *t;
    auto t = std::make_unique<Table>();
    t->byteOf.assign(0x10000, -1);
    Iconv cd("UTF-8", iconvName_);
    for (int b = 0; b < 256; ++b) {
        char32_t cp = static_cast<char32_t>(b);
        // Bytes below 128 stand for themselves without asking iconv. The upper half goes through
        // decodeByte, or becomes U+FFFD when no converter could be opened.
        if (b >= 0x80 || !cd.ok())
            cp = cd.ok() ? decodeByte(cd.get(), static_cast<unsigned char>(b))
                         : (b < 0x80 ? cp : 0xFFFD);
        std::string s;
        appendUtf8(s, cp);
        // An undefined byte is stored as the three bytes of U+FFFD, so decoding needs no special
        // case for it.
        t->utf8Size[static_cast<size_t>(b)] = static_cast<unsigned char>(s.size());
        for (size_t i = 0; i < s.size(); ++i) t->utf8[static_cast<size_t>(b)][i] = s[i];
        // If two bytes decode to the same character, the lower one is kept for encoding. U+FFFD
        // gets no entry, or undefined bytes would become the encoding of a replacement character.
        if (cp != 0xFFFD && cp < 0x10000 && t->byteOf[cp] < 0)
            t->byteOf[cp] = static_cast<int16_t>(b);
        if (b < 0x80 && cp != static_cast<char32_t>(b)) t->asciiSame = false;
    }
    // Published only once the table is filled; the release store pairs with the acquire load at
    // the top, so a reader that sees the pointer sees the contents too.
    table_.store(t.get(), std::memory_order_release);
    // Ownership passes to table_ here, and the destructor deletes it.
    return *t.release();
}

namespace {

// Every set the server knows by number, with its iconv name.
struct KnownSet {
    const char* name;
    unsigned id;
    Charset::Form form;
    // For the Utf8 form this also selects behaviour: 3 makes appendFromUtf8 refuse characters
    // beyond the Basic Multilingual Plane, and 4 lets everything through.
    unsigned maxBytes;
    const char* iconvName;
};

// Numbers 4 and 55 must stay in the list: utf8() and legacy() dereference what byId finds for them
// without a null test.
constexpr KnownSet kKnownSets[] = {
    {"NONE", 0, Charset::Form::SingleByte, 1, "CP1254"},
    {"OCTETS", 1, Charset::Form::Octets, 1, ""},
    {"ASCII", 2, Charset::Form::SingleByte, 1, "ASCII"},
    {"UNICODE_FSS", 3, Charset::Form::Utf8, 3, ""},
    {"UTF8", 4, Charset::Form::Utf8, 4, ""},
    {"SJIS_0208", 5, Charset::Form::MultiByte, 2, "SHIFT_JIS"},
    {"EUCJ_0208", 6, Charset::Form::MultiByte, 2, "EUC-JP"},
    {"DOS737", 9, Charset::Form::SingleByte, 1, "CP737"},
    {"DOS437", 10, Charset::Form::SingleByte, 1, "CP437"},
    {"DOS850", 11, Charset::Form::SingleByte, 1, "CP850"},
    {"DOS865", 12, Charset::Form::SingleByte, 1, "CP865"},
    {"DOS860", 13, Charset::Form::SingleByte, 1, "CP860"},
    {"DOS863", 14, Charset::Form::SingleByte, 1, "CP863"},
    {"DOS775", 15, Charset::Form::SingleByte, 1, "CP775"},
    {"DOS858", 16, Charset::Form::SingleByte, 1, "CP858"},
    {"DOS862", 17, Charset::Form::SingleByte, 1, "CP862"},
    {"DOS864", 18, Charset::Form::SingleByte, 1, "CP864"},
    {"NEXT", 19, Charset::Form::SingleByte, 1, "NEXTSTEP"},
    {"ISO8859_1", 21, Charset::Form::SingleByte, 1, "ISO-8859-1"},
    {"ISO8859_2", 22, Charset::Form::SingleByte, 1, "ISO-8859-2"},
    {"ISO8859_3", 23, Charset::Form::SingleByte, 1, "ISO-8859-3"},
    {"ISO8859_4", 34, Charset::Form::SingleByte, 1, "ISO-8859-4"},
    {"ISO8859_5", 35, Charset::Form::SingleByte, 1, "ISO-8859-5"},
    {"ISO8859_6", 36, Charset::Form::SingleByte, 1, "ISO-8859-6"},
    {"ISO8859_7", 37, Charset::Form::SingleByte, 1, "ISO-8859-7"},
    {"ISO8859_8", 38, Charset::Form::SingleByte, 1, "ISO-8859-8"},
    {"ISO8859_9", 39, Charset::Form::SingleByte, 1, "ISO-8859-9"},
    {"ISO8859_13", 40, Charset::Form::SingleByte, 1, "ISO-8859-13"},
    {"KSC_5601", 44, Charset::Form::MultiByte, 2, "CP949"},
    {"DOS852", 45, Charset::Form::SingleByte, 1, "CP852"},
    {"DOS857", 46, Charset::Form::SingleByte, 1, "CP857"},
    {"DOS861", 47, Charset::Form::SingleByte, 1, "CP861"},
    {"DOS866", 48, Charset::Form::SingleByte, 1, "CP866"},
    {"DOS869", 49, Charset::Form::SingleByte, 1, "CP869"},
    {"CYRL", 50, Charset::Form::SingleByte, 1, "CP1251"},
    {"WIN1250", 51, Charset::Form::SingleByte, 1, "CP1250"},
    {"WIN1251", 52, Charset::Form::SingleByte, 1, "CP1251"},
    {"WIN1252", 53, Charset::Form::SingleByte, 1, "CP1252"},
    {"WIN1253", 54, Charset::Form::SingleByte, 1, "CP1253"},
    {"WIN1254", 55, Charset::Form::SingleByte, 1, "CP1254"},
    {"BIG_5", 56, Charset::Form::MultiByte, 2, "BIG5"},
    {"GB_2312", 57, Charset::Form::MultiByte, 2, "GB2312"},
    {"WIN1255", 58, Charset::Form::SingleByte, 1, "CP1255"},
    {"WIN1256", 59, Charset::Form::SingleByte, 1, "CP1256"},
    {"WIN1257", 60, Charset::Form::SingleByte, 1, "CP1257"},
    {"KOI8R", 63, Charset::Form::SingleByte, 1, "KOI8-R"},
    {"KOI8U", 64, Charset::Form::SingleByte, 1, "KOI8-U"},
    {"WIN1258", 65, Charset::Form::SingleByte, 1, "CP1258"},
    {"TIS620", 66, Charset::Form::SingleByte, 1, "TIS-620"},
    {"GBK", 67, Charset::Form::MultiByte, 2, "GBK"},
    {"CP943C", 68, Charset::Form::MultiByte, 2, "CP932"},
    {"GB18030", 69, Charset::Form::MultiByte, 4, "GB18030"},
};

// Built on first use, which the language makes thread-safe for a local static. Each set has its
// own allocation, so pointers handed out by find and byId stay valid until the program ends.
const std::vector<std::unique_ptr<Charset>>& allSets() {
    static const std::vector<std::unique_ptr<Charset>> sets = [] {
        std::vector<std::unique_ptr<Charset>> v;
        for (const KnownSet& k : kKnownSets)
            v.push_back(std::make_unique<Charset>(k.name, k.id, k.form, k.maxBytes, k.iconvName));
        return v;
    }();
    return sets;
}

// Folds only a to z by hand, independent of the process's locale: toupper may turn i into a dotted
// capital in a Turkish locale, and "win1254" would then miss "WIN1254".
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

const Charset* Charset::find(std::string_view name) {
    // The hyphenated spelling is an alias, as the list knows the set only as UTF8.
    if (sameName(name, "UTF-8")) return &utf8();
    for (const auto& s : allSets()) {
        if (sameName(s->name(), name)) return s.get();
    }
    return nullptr;
}

// The numbers have gaps (7 and 8, for instance), so a number cannot serve as an index and an
// unknown one gives nullptr.
const Charset* Charset::byId(unsigned id) {
    for (const auto& s : allSets()) {
        if (s->id() == id) return s.get();
    }
    return nullptr;
}

const Charset& Charset::utf8() {
    static const Charset* const set = byId(4);
    return *set;
}

const Charset& Charset::legacy() {
    static const Charset* const set = byId(55);
    return *set;
}

void Charset::appendAsUtf8(std::string& out, std::string_view bytes) const {
    switch (form_) {
        case Form::Utf8:
            // The decision covers the whole piece: one invalid byte sends all of it through the
            // legacy set, valid sequences included. That set is single-byte, so the call does not
            // recurse further.
            if (isValidUtf8(bytes)) {
                out.append(bytes);
            } else {
                legacy().appendAsUtf8(out, bytes);
            }
            return;
        case Form::Octets:
        case Form::SingleByte: {
            // The exact length first, then the bytes written in place.
            const Table& t = table();
            size_t length = 0;
            for (const char ch : bytes) length += t.utf8Size[static_cast<unsigned char>(ch)];
            const size_t start = out.size();
            out.resize(start + length);
            // Taken after the resize, which may have moved the string's storage.
            char* o = out.data() + start;
            for (const char ch : bytes) {
                const auto c = static_cast<unsigned char>(ch);
                if (c < 0x80 && t.asciiSame) {
                    *o++ = ch;
                    continue;
                }
                const auto& u = t.utf8[c];
                for (unsigned k = 0; k < t.utf8Size[c]; ++k) *o++ = u[k];
            }
            return;
        }
        case Form::MultiByte: {
            // Opened for each call, because a descriptor carries conversion state and cannot be
            // used by two threads at once.
            const Iconv cd("UTF-8", iconvName_);
            // Each byte that iconv refuses becomes one U+FFFD and the conversion goes on, so no
            // stop is ever reported here.
            convertThrough(cd, bytes, out, [&](size_t) {
                appendUtf8(out, 0xFFFD);
                return true;
            });
            return;
        }
    }
}

std::string Charset::toUtf8(std::string_view bytes) const {
    std::string out;
    out.reserve(bytes.size());
    appendAsUtf8(out, bytes);
    return out;
}

// Returns nothing on success. Otherwise the offset of the first character the set lacks is counted
// from the start of text, and out has gained the conversion of what stands before it. fromUtf8
// depends on both to resume after the character.
std::optional<Unencodable> Charset::appendFromUtf8(std::string& out, std::string_view text) const {
    switch (form_) {
        case Form::Utf8: {
            // UNICODE_FSS holds the Basic Multilingual Plane only.
            if (maxBytes_ == 3) {
                // Only characters of four bytes are refused. Invalid bytes read as U+FFFD, which
                // is below 10000, so they are copied unchanged.
                for (size_t i = 0; i < text.size();) {
                    const size_t at = i;
                    const char32_t cp = nextCodePoint(text, i);
                    if (cp >= 0x10000) {
                        out.append(text.substr(0, at));
                        return Unencodable{at, cp};
                    }
                }
            }
            out.append(text);
            return std::nullopt;
        }
        case Form::Octets:
        case Form::SingleByte: {
            // One byte per character: the output is never longer than the
            // text, so it is written in place and cut to length at the end.
            const Table& t = table();
            const bool asciiAsIs = form_ == Form::Octets || t.asciiSame;
            // out may already hold text, as in fromUtf8's repeated calls; writing begins after it.
            const size_t start = out.size();
            out.resize(start + text.size());
            char* const begin = out.data();
            char* o = begin + start;
            const auto* p = reinterpret_cast<const unsigned char*>(text.data());
            const size_t n = text.size();
            const int16_t* const byteOf = t.byteOf.data();
            for (size_t i = 0; i < n;) {
                // A run of ASCII, eight bytes at a time where the set keeps it.
                if (asciiAsIs) {
                    while (i + 8 <= n && asciiWord(text.data() + i)) {
                        std::memcpy(o, text.data() + i, 8);
                        o += 8;
                        i += 8;
                    }
                    while (i < n && p[i] < 0x80) *o++ = static_cast<char>(p[i++]);
                    // byteAt reads the byte at i, so it must not be reached once the text has
                    // ended inside an ASCII run.
                    if (i == n) break;
                }
                // byteAt moves i past the character, so its start is kept for the report.
                const size_t at = i;
                char32_t cp;
                const int b = byteAt(byteOf, text, i, cp);
                if (b < 0) {
                    // Drops the unused room and leaves just the characters converted before the
                    // refused one.
                    out.resize(static_cast<size_t>(o - begin));
                    return Unencodable{at, cp};
                }
                *o++ = static_cast<char>(b);
            }
            out.resize(static_cast<size_t>(o - begin));
            return std::nullopt;
        }
        case Form::MultiByte: {
            const Iconv cd(iconvName_, "UTF-8");
            // Answering false ends the conversion at the first character the set lacks; what came
            // before is already in out.
            const auto stop = convertThrough(cd, text, out, [](size_t) { return false; });
            if (!stop) return std::nullopt;
            size_t next = *stop;
            return Unencodable{*stop, nextCodePoint(text, next)};
        }
    }
    return std::nullopt;
}

std::string Charset::fromUtf8(std::string_view text, char replacement) const {
    std::string out;
    out.reserve(text.size());
    // Each round converts up to the next missing character, puts the replacement in its place and
    // cuts the text behind it. With "a€b" into ISO8859_9 and '?', the first round writes "a" and
    // stops at offset 1, next moves to 4, and the second round adds "b": "a?b".
    while (!text.empty()) {
        const auto bad = appendFromUtf8(out, text);
        if (!bad) break;
        out += replacement;
        size_t next = bad->offset;
        nextCodePoint(text, next);
        text.remove_prefix(next);
    }
    return out;
}

std::optional<size_t> Charset::encodedLength(std::string_view text) const {
    if (form_ != Form::SingleByte) {
        std::string scratch;
        // The returned value is the failure report, so a filled one means the text has no encoded
        // length.
        if (appendFromUtf8(scratch, text)) return std::nullopt;
        return scratch.size();
    }
    // By the table, without writing: ASCII eight bytes at a time where the set
    // keeps it, a two-byte sequence decoded in place.
    const Table& t = table();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t length = 0;
    for (size_t i = 0; i < n;) {
        if (t.asciiSame) {
            const size_t from = i;
            while (i + 8 <= n && asciiWord(text.data() + i)) i += 8;
            while (i < n && p[i] < 0x80) ++i;
            length += i - from;
            // The text ended within the ASCII run, and byteAt needs a byte to read.
            if (i == n) break;
        }
        char32_t cp;
        if (byteAt(t.byteOf.data(), text, i, cp) < 0) return std::nullopt;
        // In a single-byte set a character takes one byte, however long its UTF-8 form is.
        ++length;
    }
    return length;
}

std::optional<Unencodable> Charset::firstUnencodable(std::string_view text) const {
    // Nothing is refused here, not even invalid bytes, which matches appendFromUtf8 copying the
    // text as it is.
    if (form_ == Form::Utf8 && maxBytes_ == 4) return std::nullopt;
    if (form_ == Form::SingleByte) {
        // By the table, without building the converted text.
        const Table& t = table();
        for (size_t i = 0; i < text.size();) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < 0x80) {
                if (t.byteOf[c] < 0) return Unencodable{i, c};
                ++i;
                continue;
            }
            const size_t at = i;
            const char32_t cp = nextCodePoint(text, i);
            // The same refusals as in byteAt, with the range test first because it guards the
            // table index.
            if (cp >= 0x10000 || cp == 0xFFFD || t.byteOf[cp] < 0) return Unencodable{at, cp};
        }
        return std::nullopt;
    }
    // Pure ASCII needs no conversion in the forms left except the multi-byte ones, where iconv is
    // still asked.
    if (!hasNonAscii(text) && form_ != Form::MultiByte) return std::nullopt;
    std::string scratch;
    return appendFromUtf8(scratch, text);
}

std::string externalTextToUtf8(std::string_view bytes, const Charset& fallback) {
    // The byte-order mark is dropped only when valid UTF-8 follows it. Otherwise all the bytes,
    // the mark's three included, are read in the fallback set.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF" && isValidUtf8(bytes.substr(3)))
        return std::string(bytes.substr(3));
    if (isValidUtf8(bytes)) return std::string(bytes);
    // A lone F0 announces three more bytes and so is not valid UTF-8; with code page 1254 as the
    // fallback it becomes "ğ".
    return fallback.toUtf8(bytes);
}

}  // namespace sqlc::common
