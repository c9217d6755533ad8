// The per-file style caches and their directory.
#include "export/StyleCache.h"

#include <cstdint>
#include <cstring>
#include <map>

#include "common/TextUtil.h"
#include "export/ExportDataError.h"
#include "export/ExportFileName.h"
#include "export/ExportMessages.h"

namespace sqlc::exports {
namespace {

// The directory key: the name in UTF-16 with its letters upper-cased (ASCII
// and the letters of the legacy code page), so that names differing only in case meet.
std::u16string foldedKey(const std::string& fileName) {
    std::u16string key = fileNameToUtf16(fileName);
    for (char16_t& unit : key) {
        if (unit >= 0xD800 && unit <= 0xDFFF) continue;
        const char32_t upper = common::upperCodePoint(unit);
        if (upper < 0x10000) unit = static_cast<char16_t>(upper);
    }
    return key;
}

}  // namespace

StyleCache::StyleCache(std::string fileName) : fileName_(std::move(fileName)) {}

std::shared_ptr<StyleCache> StyleCacheDirectory::forFile(const std::string& fileName,
                                                         const ExportCellStyle& defaultStyle) {
    Caches& dir = *caches_;
    const std::u16string key = foldedKey(fileName);
    if (auto it = dir.find(key); it != dir.end()) {
        if (std::shared_ptr<StyleCache> cache = it->second.lock()) {
            ExportCellStyle style = defaultStyle;
            cache->add(style);
            return cache;
        }
    }
    // The last holder takes the cache out of the directory (unless a newer
    // cache of the same name has taken its place).
    std::shared_ptr<StyleCache> cache(
        new StyleCache(fileName), [key, caches = caches_](StyleCache* gone) {
            if (auto it = caches->find(key); it != caches->end() && it->second.expired())
                caches->erase(it);
            delete gone;
        });
    dir[key] = cache;
    return cache;
}

namespace {

// The 33 bytes of two font name fields compared as four 8-byte words and one
// byte, without a call to memcmp.
bool sameFontName(const std::array<char, kFontNameSize>& a,
                  const std::array<char, kFontNameSize>& b) {
    static_assert(kFontNameSize == 33);
    uint64_t x[4];
    uint64_t y[4];
    std::memcpy(x, a.data(), sizeof x);
    std::memcpy(y, b.data(), sizeof y);
    return x[0] == y[0] && x[1] == y[1] && x[2] == y[2] && x[3] == y[3] && a[32] == b[32];
}

// Field-wise equality, the same as equal byte blocks and cheaper to test; the
// font name, the widest field, comes last.
bool sameFields(const ExportCellStyle& a, const ExportCellStyle& b) {
    if (a.alignment != b.alignment || a.fontStyle != b.fontStyle || a.fontColor != b.fontColor ||
        a.fontSize != b.fontSize || a.fontCharset != b.fontCharset ||
        a.brushStyle != b.brushStyle || a.backColor != b.backColor ||
        a.patternColor != b.patternColor) {
        return false;
    }
    for (size_t i = 0; i < a.borders.size(); ++i) {
        const ExportBorder& x = a.borders[i];
        const ExportBorder& y = b.borders[i];
        if (x.omitted != y.omitted || x.width != y.width || x.color != y.color) return false;
    }
    return sameFontName(a.fontName, b.fontName);
}

}  // namespace

int StyleCache::add(ExportCellStyle& style) {
    int index = -1;
    size_t slot = recent_.size() - 1;
    for (size_t i = 0; i < recent_.size() && recent_[i] >= 0; ++i) {
        const Entry& e = *entries_[static_cast<size_t>(recent_[i])];
        if (sameFields(e.style, style)) {
            style.hash = e.style.hash;
            index = recent_[i];
            slot = i;
            break;
        }
    }
    if (index < 0) index = addSearching(style);
    // Move the index to the front, the others one place back.
    for (size_t i = slot; i > 0; --i) recent_[i] = recent_[i - 1];
    recent_[0] = index;
    return index;
}

int StyleCache::addSearching(ExportCellStyle& style) {
    const StyleBlock block = styleBlock(style);
    style.hash = styleHash(block.data(), block.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = *entries_[i];
        if (e.style.hash == style.hash &&
            std::memcmp(e.block.data(), block.data(), block.size()) == 0) {
            return static_cast<int>(i);
        }
    }
    entries_.push_back(std::make_unique<Entry>(Entry{style, block}));
    return static_cast<int>(entries_.size() - 1);
}

const ExportCellStyle& StyleCache::item(int index) const {
    if (index < 0 || index >= count()) {
        throw ExportDataError(messages::withIndex(messages::kInvalidStyleIndex, index));
    }
    return entries_[static_cast<size_t>(index)]->style;
}

}  // namespace sqlc::exports
