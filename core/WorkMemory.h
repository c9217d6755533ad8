// What the window remembers of the last work between runs: the databases
// used last, the window's place and size, the text of both editors and their
// zoom. It is kept in a small text file in the user's configuration folder
// ($XDG_CONFIG_HOME/sqlcalistir/sqlcalistir.conf, ~/.config when that is not
// set), readable by the user alone. The connection's password is never in
// it. A file that is missing, unreadable or damaged gives what could be read
// of it, never a failure.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sqlc::core {

struct RememberedWork {
    // Most recent first, each once.
    std::vector<std::string> databases;
    // The window's own encoding of its place and size (printable ASCII).
    std::string windowGeometry;
    std::string sqlText;
    std::string scriptText;
    int sqlZoom = 0;
    int scriptZoom = 0;
    bool operator==(const RememberedWork&) const = default;
};

class WorkMemory {
  public:
    // Databases kept in the list.
    static constexpr size_t kMaxDatabases = 10;
    // An editor's text longer than this is not kept (a large script comes
    // from a file of its own), nor is a file larger than a few of them read.
    static constexpr size_t kMaxText = 4 << 20;

    // The file in the configuration folder of the environment; empty when
    // neither XDG_CONFIG_HOME nor HOME is set.
    static std::string defaultPath();

    // Reads the file. Whatever cannot be read is left at its default; a
    // reason why something was left out goes to `problem` when given.
    static RememberedWork load(const std::string& path, std::string* problem = nullptr);
    // Writes the file (and its folder) for the user alone, replacing the old
    // one only when the new one is complete. Raises std::runtime_error with
    // the user's message when it cannot.
    static void save(const std::string& path, const RememberedWork& work);

    // Puts a database at the top of the list (once; a blank path is not kept).
    static void rememberDatabase(std::vector<std::string>& databases, const std::string& path);
};

}  // namespace sqlc::core
