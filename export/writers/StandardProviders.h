// Registers the writers of this program with the export registry, in the
// order HTML, text, XML, Excel. Front ends call it once at start-up.
#pragma once

namespace sqlc::writers {

void registerStandardProviders();

}  // namespace sqlc::writers
