// The workbook's 56-colour palette: colours in use are gathered at the top,
// from slot 55 downward, and each style colour is turned into a colour index.
#pragma once

#include <array>
#include <cstdint>

namespace sqlc::writers {

enum class XlsColourUse { Font, Fill, Border };

class XlsPalette {
  public:
    static constexpr int kSize = 56;
    // Colour index of the palette's slot 0.
    static constexpr uint16_t kFirstIndex = 8;
    static constexpr uint16_t kAutomaticFont = 0x7FFF;
    static constexpr uint16_t kAutomatic = 64;

    // windowColour: the system window colour, which a fill draws as "no fill".
    explicit XlsPalette(int32_t windowColour = 0xFFFFFF);

    // The colour index for a 0x00BBGGRR colour, taking a palette slot for it
    // when needed.
    uint16_t paletteIndex(int32_t colour, XlsColourUse use);

    // Colours of slots 0..55 (colour indexes 8..63), 0x00BBGGRR.
    const std::array<uint32_t, kSize>& colours() const { return colours_; }
    int nextFree() const { return nextFree_; }

    // The default palette for colour indexes 8..63.
    static const std::array<uint32_t, kSize>& defaultColours();

  private:
    std::array<uint32_t, kSize> colours_;
    int nextFree_ = kSize - 1;
    int32_t windowColour_;
};

}  // namespace sqlc::writers
