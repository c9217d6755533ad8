// Conversions of export file names between the boundary, UTF-16 and disk, and
// the extension rule of the grid export.
#include "export/ExportFileName.h"

#include "common/CodePage.h"

namespace sqlc::exports {

std::u16string fileNameToUtf16(std::string_view name) {
    if (common::isValidUtf8(name)) return common::utf8ToUtf16(name);
    return common::utf8ToUtf16(common::Charset::legacy().toUtf8(name));
}

std::string fileNameToDisk(std::u16string_view name) { return common::utf16ToUtf8(name); }

std::string fileNameToUtf8(std::string_view name) { return fileNameToDisk(fileNameToUtf16(name)); }

namespace {
// The position of the dot before the last path component's extension, or npos.
size_t extensionDot(const std::string& name) {
    const size_t slash = name.rfind('/');
    const size_t componentStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && dot >= componentStart ? dot : std::string::npos;
}
}  // namespace

std::string replaceExtension(const std::string& name, const std::string& extension) {
    if (extension.empty()) return name;
    const size_t dot = extensionDot(name);
    return (dot != std::string::npos ? name.substr(0, dot) : name) + "." + extension;
}

std::string extensionOf(const std::string& name) {
    const size_t dot = extensionDot(name);
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace sqlc::exports
