// Text crossing the window's boundary: the window works in QString, everything
// below it in code page 1254 (file names of the export in UTF-8).
#pragma once

#include <QString>
#include <string>

#include "common/CodePage.h"

namespace sqlc::app {

inline QString fromCp1254(const std::string& text) {
    return QString::fromStdU16String(common::toUtf16(text));
}

inline std::string toCp1254(const QString& text) {
    return common::fromUtf16(text.toStdU16String());
}

}  // namespace sqlc::app
