// The name of a workbook's only worksheet, from the file name.
#pragma once

#include <string>

namespace sqlc::writers {

// The file name without folder and extension, with the characters a sheet
// name may not hold replaced by "_", at most 31 characters; "Sayfa1" when
// nothing is left.
std::u16string worksheetName(const std::u16string& fileName);

}  // namespace sqlc::writers
