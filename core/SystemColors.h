// The system colours the export's styles are built from, as plain RGB values
// 0x00BBGGRR. The window reads them from its palette; a front end without a
// window takes the standard light palette.
#pragma once

#include <cstdint>

#include "export/ExportCellStyle.h"

namespace sqlc::core {

struct SystemColors {
    int32_t window = exports::rgbColor(0xFF, 0xFF, 0xFF);        // cell background
    int32_t windowText = exports::rgbColor(0x00, 0x00, 0x00);    // cell text
    int32_t buttonFace = exports::rgbColor(0xF0, 0xF0, 0xF0);    // header background
    int32_t buttonText = exports::rgbColor(0x00, 0x00, 0x00);    // header text
    int32_t buttonShadow = exports::rgbColor(0xA0, 0xA0, 0xA0);  // cell borders

    // White window, black texts, #F0F0F0 button face, #A0A0A0 button shadow.
    static SystemColors standardLight() { return {}; }
};

// Registers the writers and hands the colours, the locale's decimal separator
// and the screen factor (logical pixels per inch / 96) to the export. Only the
// first call of a process acts, as the export's settings are process-wide.
void initialiseExport(const SystemColors& colors, char decimalSeparator, double screenFactor = 1.0);

}  // namespace sqlc::core
