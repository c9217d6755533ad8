// The text rule of the default error display.
#include "core/MessagePresenter.h"

namespace sqlc::core {

std::string MessagePresenter::errorDisplayText(const std::string& text) {
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        return text + ".";
    return text;
}

}  // namespace sqlc::core
