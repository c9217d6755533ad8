// The system colours the export's default cell style is built from, as plain
// RGB values 0x00BBGGRR, and the export's start-up. The window reads the
// colours from its palette; a front end without a window takes the standard
// light palette.
#pragma once

#include <cstdint>

#include "export/ExportCellStyle.h"

namespace sqlc::core {

struct SystemColors {
    int32_t window = exports::rgbColor(0xFF, 0xFF, 0xFF);
    int32_t buttonText = exports::rgbColor(0x00, 0x00, 0x00);
    int32_t buttonShadow = exports::rgbColor(0xA0, 0xA0, 0xA0);

    // White window, black button text, #A0A0A0 button shadow.
    static SystemColors standardLight() { return {}; }
};

// Hands the colours and the locale's decimal separator to the export. Only
// the first call of a process acts, as the export's settings are
// process-wide. The writers themselves are registered where the program is
// assembled (writers::registerStandardProviders), not by a command.
void initialiseExport(const SystemColors& colors, char decimalSeparator);

}  // namespace sqlc::core
