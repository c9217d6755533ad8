// Palette slots and colour indexes of the workbook writer.
#include "export/writers/XlsPalette.h"

#include <utility>

namespace sqlc::writers {
namespace {

// 0xRRGGBB as commonly listed to 0x00BBGGRR.
constexpr uint32_t bgr(uint32_t rgb) {
    // Red and blue trade places and green stays: 0x0066CC becomes 0xCC6600.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

constexpr std::array<uint32_t, XlsPalette::kSize> kDefault = {
    bgr(0x000000), bgr(0xFFFFFF), bgr(0xFF0000), bgr(0x00FF00), bgr(0x0000FF), bgr(0xFFFF00),
    bgr(0xFF00FF), bgr(0x00FFFF), bgr(0x800000), bgr(0x008000), bgr(0x000080), bgr(0x808000),
    bgr(0x800080), bgr(0x008080), bgr(0xC0C0C0), bgr(0x808080), bgr(0x9999FF), bgr(0x993366),
    bgr(0xFFFFCC), bgr(0xCCFFFF), bgr(0x660066), bgr(0xFF8080), bgr(0x0066CC), bgr(0xCCCCFF),
    bgr(0x000080), bgr(0xFF00FF), bgr(0xFFFF00), bgr(0x00FFFF), bgr(0x800080), bgr(0x800000),
    bgr(0x008080), bgr(0x0000FF), bgr(0x00CCFF), bgr(0xCCFFFF), bgr(0xCCFFCC), bgr(0xFFFF99),
    bgr(0x99CCFF), bgr(0xFF99CC), bgr(0xCC99FF), bgr(0xFFCC99), bgr(0x3366FF), bgr(0x33CCCC),
    bgr(0x99CC00), bgr(0xFFCC00), bgr(0xFF9900), bgr(0xFF6600), bgr(0x666699), bgr(0x969696),
    bgr(0x003366), bgr(0x339966), bgr(0x003300), bgr(0x333300), bgr(0x993300), bgr(0x993366),
    bgr(0x333399), bgr(0x333333),
};

}  // namespace

XlsPalette::XlsPalette(int32_t windowColour) : colours_(kDefault), windowColour_(windowColour) {}

const std::array<uint32_t, XlsPalette::kSize>& XlsPalette::defaultColours() { return kDefault; }

// Slots above nextFree_ hold colours already handed out; the slots from it downward still hold
// default colours that a new one may displace.
uint16_t XlsPalette::paletteIndex(int32_t colour, XlsColourUse use) {
    // These three cases return before the search, so they take no palette slot.
    if (use == XlsColourUse::Font && colour == 0) return kAutomaticFont;
    if (use == XlsColourUse::Fill && colour == windowColour_) return kAutomatic;
    if (use == XlsColourUse::Border && colour == 0) return kAutomatic;

    const uint32_t wanted = static_cast<uint32_t>(colour);
    int found = -1;
    // The search runs from the top because the default table repeats some colours: blue is in
    // slots 4 and 31. Once the blue of slot 31 has moved up to 55, a search from the bottom would
    // find slot 4 and spend a second slot on it.
    for (int i = kSize - 1; i >= 0; --i) {
        if (colours_[i] == wanted) {
            found = i;
            break;
        }
    }
    if (found > nextFree_) return static_cast<uint16_t>(found + kFirstIndex);
    // Red sits in slot 2 at first: it swaps with slot 55, the result is 8 + 55 = 63, and nextFree_
    // drops to 54.
    if (found >= 0) {
        // A colour below the used block moves up into it.
        std::swap(colours_[found], colours_[nextFree_]);
        return static_cast<uint16_t>(kFirstIndex + nextFree_--);
    }
    if (nextFree_ >= 0) {
        colours_[nextFree_] = wanted;
        return static_cast<uint16_t>(kFirstIndex + nextFree_--);
    }
    // With 56 colours in use nextFree_ is -1, and a further colour gets the automatic index.
    return use == XlsColourUse::Font ? kAutomaticFont : kAutomatic;
}

}  // namespace sqlc::writers
