// File names at the export boundary: std::string holding UTF-8 (or, when the
// bytes are not valid UTF-8, code page 1254), UTF-16 inside the providers, and
// always the UTF-8 form when a file is opened on disk.
#pragma once

#include <string>
#include <string_view>

namespace sqlc::exports {

// UTF-8 when the bytes are valid UTF-8, otherwise code page 1254, to UTF-16.
std::u16string fileNameToUtf16(std::string_view name);
// The UTF-8 form used on disk.
std::string fileNameToDisk(std::u16string_view name);
// Normalises a boundary name to UTF-8.
std::string fileNameToUtf8(std::string_view name);

// The name with the extension of its last path component replaced by "." +
// extension; a last component without a dot gets it appended. "/" separates
// folders. An empty extension leaves the name as it is.
std::string replaceExtension(const std::string& name, const std::string& extension);
// The extension of the name's last path component, without its dot; empty
// when it has none.
std::string extensionOf(const std::string& name);

}  // namespace sqlc::exports
