// What the run buttons hand to the commands: which button was pressed and the
// texts of the path edit and the two editors (code page 1254, untrimmed).
#pragma once

#include <string>
#include <vector>

#include "common/CodePage.h"

namespace sqlc::core {

enum class CommandSource { SqlButton, ScriptButton };

struct CommandInputs {
    std::string typedPath;
    std::string sqlText;
    std::string scriptText;
    // Characters of the script editor that code page 1254 lacks (each stands
    // as "?" in scriptText).
    std::vector<common::LostChar> scriptLost;
    // The same for the SQL editor.
    std::vector<common::LostChar> sqlLost;
};

}  // namespace sqlc::core
