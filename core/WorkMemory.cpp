// The memory file: "key=value" lines, values with \\, \n, \r and \t escaped.
#include "core/WorkMemory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "common/CodePage.h"
#include "common/TextUtil.h"
#include "core/Messages.h"
#include "core/SqlFile.h"

namespace sqlc::core {

namespace {

// Turns the remembered state of the window into "key=value" lines and back. save builds the whole
// text in memory, escaping each free text so that it stays on one line, and load splits the file
// at line ends and undoes the escapes. rememberDatabase keeps the list that both carry, newest
// first. An empty path, which defaultPath can return, makes load give the defaults and save do
// nothing.
constexpr std::string_view kHeader =
    "# SQL Çalıştır: son çalışma (veritabanları, pencere, düzenleyiciler). Parola yok.\n";

// A raw line break would end the value early in load, so none may be left. The backslash itself is
// doubled to keep the way back unambiguous: a backslash followed by the letter n is written as two
// backslashes and n, and is not read back as a line break.
std::string escaped(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The value of an escaped text; false for an escape that is none.
bool unescape(std::string_view value, std::string& out) {
    // The caller reuses one string for every line, so the previous line's value has to go first.
    out.clear();
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        // Steps to the letter after the backslash; a backslash that ends the value has none and
        // makes the whole value invalid. On false, `out` holds the part decoded so far and must
        // not be used.
        if (++i == value.size()) return false;
        switch (value[i]) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            default:
                return false;
        }
    }
    return true;
}

// Only the first problem is kept, so a file with many bad lines reports one. A caller that passes
// a string with text already in it gets no new message.
void addProblem(std::string* problem, const std::string& text) {
    if (problem && problem->empty()) *problem = text;
}

}  // namespace

std::string WorkMemory::defaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path folder;
    // A relative XDG_CONFIG_HOME is not trusted (it would depend on the current folder): ~/.config then.
    if (config && *config == '/') {
        // XDG_CONFIG_HOME wins when it is absolute. Otherwise a HOME of /home/u gives
        // /home/u/.config as the folder.
        folder = config;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return (folder / "sqlcalistir" / "sqlcalistir.conf").string();
}

void WorkMemory::rememberDatabase(std::vector<std::string>& databases, const std::string& path) {
    if (common::isBlank(path)) return;
    // Removing the path before inserting it moves a known database to the front instead of listing
    // it twice. With ten others in the list, a new path makes eleven and the resize drops the
    // last, which is the one used longest ago.
    databases.erase(std::remove(databases.begin(), databases.end(), path), databases.end());
    databases.insert(databases.begin(), path);
    if (databases.size() > kMaxDatabases) databases.resize(kMaxDatabases);
}

RememberedWork WorkMemory::load(const std::string& path, std::string* problem) {
    RememberedWork work;
    if (path.empty()) return work;
    std::string bytes;
    try {
        struct stat st {};
        // A file that does not exist is the normal first run and is no problem to report. After
        // any other failure of stat the zeroed size passes the next test, and the reading below is
        // tried.
        if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return work;
        // The size is tested before the read, so that an oversized file is not brought into
        // memory.
        if (st.st_size > static_cast<off_t>(3 * kMaxText + 64 * 1024)) {
            addProblem(problem, "\"" + path + "\" çok büyük; okunmadı.");
            return work;
        }
        bytes = readRegularFile(path);
    } catch (const std::exception& e) {
        addProblem(problem, e.what());
        return work;
    }
    size_t at = 0;
    std::string value;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        // The last line may lack its line end; it then runs to the end of the bytes.
        if (end == std::string::npos) end = bytes.size();
        // `line` and `key` are views into `bytes`, which therefore must not change during the
        // loop.
        const std::string_view line(bytes.data() + at, end - at);
        at = end + 1;
        if (line.empty() || line.front() == '#') continue;
        // The first equals sign splits the line, so the value may hold more of them: "sql=a=b"
        // gives the key sql and the value a=b.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || !unescape(line.substr(equals + 1), value) ||
            !common::isValidUtf8(value) || common::holdsNul(value)) {
            addProblem(problem, "\"" + path + "\" içinde okunamayan satır atlandı.");
            // A bad line costs only itself; the lines after it are still read.
            continue;
        }
        const std::string_view key = line.substr(0, equals);
        if (key == "database") {
            // File order is list order, so the most recent database stays first. Of two equal
            // paths the first is kept, whereas for the single-valued keys below a later line
            // replaces an earlier one.
            if (!common::isBlank(value) && work.databases.size() < kMaxDatabases &&
                std::find(work.databases.begin(), work.databases.end(), value) ==
                    work.databases.end())
                work.databases.push_back(value);
        } else if (key == "window") {
            work.windowGeometry = value;
        } else if (key == "sql") {
            work.sqlText = value;
        } else if (key == "script") {
            work.scriptText = value;
        } else if (key == "sqlZoom" || key == "scriptZoom") {
            int number = 0;
            const auto [last, error] =
                std::from_chars(value.data(), value.data() + value.size(), number);
            // The number counts only when it uses up the whole value: "12x" is refused and leaves
            // the zoom as it was.
            if (error == std::errc() && last == value.data() + value.size())
                (key == "sqlZoom" ? work.sqlZoom : work.scriptZoom) = number;
        }
        // Other keys (of a later version) are left alone.
    }
    return work;
}

void WorkMemory::save(const std::string& path, const RememberedWork& work) {
    if (path.empty()) return;
    const std::filesystem::path file(path);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        throw SqlFileError(messages::fileNotCreated(path, messages::systemReason(error.value())));
    // The header line starts with '#', which load skips.
    std::string text(kHeader);
    for (const std::string& database : work.databases)
        text += "database=" + escaped(database) + "\n";
    if (!work.windowGeometry.empty()) text += "window=" + escaped(work.windowGeometry) + "\n";
    text += "sqlZoom=" + std::to_string(work.sqlZoom) + "\n";
    text += "scriptZoom=" + std::to_string(work.scriptZoom) + "\n";
    // The limit applies to the text before escaping. A longer text gets no line at all, so load
    // leaves that editor's text empty.
    if (work.sqlText.size() <= kMaxText) text += "sql=" + escaped(work.sqlText) + "\n";
    if (work.scriptText.size() <= kMaxText) text += "script=" + escaped(work.scriptText) + "\n";
    // A new file is made for the user alone before it is written: the
    // replacement keeps that mode.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // The descriptor served only to create the file. Without O_TRUNC an existing file keeps its
    // contents up to the write below, and a failed open is not reported here.
    if (fd >= 0) ::close(fd);
    writeSqlFile(path, text);
}

}  // namespace sqlc::core
