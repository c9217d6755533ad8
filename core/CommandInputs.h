// What the run buttons hand to the commands: which button was pressed and the
// texts of the path edit and the two editors (untrimmed).
#pragma once

#include <string>

namespace sqlc::core {

enum class CommandSource { SqlButton, ScriptButton };

struct CommandInputs {
    std::string typedPath;
    std::string sqlText;
    std::string scriptText;
};

}  // namespace sqlc::core
