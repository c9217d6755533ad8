// The name of a workbook's only worksheet, from the file name.
#include "export/writers/WorksheetName.h"

namespace sqlc::writers {

// Derives a sheet name by cutting the path, extension and length first and replacing forbidden
// characters afterwards, so the apostrophe checks see the final ends.
std::u16string worksheetName(const std::u16string& fileName) {
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept.
    std::u16string name = fileName.substr(fileName.find_last_of(u'/') + 1);
    const size_t dot = name.find_last_of(u'.');
    if (dot != std::u16string::npos) name.erase(dot);
    if (name.size() > 31) name.erase(31);
    for (char16_t& c : name) {
        if (c == u'[' || c == u']' || c == u':' || c == u'*' || c == u'?' || c == u'/' ||
            c == u'\\' || c < 0x20) {
            c = u'_';
        }
    }
    if (!name.empty() && name.front() == u'\'') name.front() = u'_';
    if (!name.empty() && name.back() == u'\'') name.back() = u'_';
    if (name.empty()) name = u"Sayfa1";
    return name;
}

}  // namespace sqlc::writers
