// Formatting of the indexed export messages.
#include "export/ExportMessages.h"

namespace sqlc::exports::messages {

std::string withIndex(std::string_view message, long long index) {
    std::string text(message);
    const size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(index));
    return text;
}

}  // namespace sqlc::exports::messages
