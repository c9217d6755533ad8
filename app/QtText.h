// Text crossing the window's boundary: the window works in QString, everything
// below it in UTF-8.
#pragma once

#include <QString>
#include <string>

namespace sqlc::app {

inline QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

inline std::string toUtf8(const QString& text) { return text.toStdString(); }

}  // namespace sqlc::app
