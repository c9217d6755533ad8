// What the run buttons hand to the commands: which button was pressed and the
// texts of the path edit and the two editors (untrimmed).
#pragma once

#include <string>

namespace sqlc::core {

// DatabaseOnly: a command that needs the database but no editor's text (the
// schema list).
enum class CommandSource { SqlButton, ScriptButton, DatabaseOnly };

struct CommandInputs {
    std::string typedPath;
    std::string sqlText;
    std::string scriptText;
};

}  // namespace sqlc::core
