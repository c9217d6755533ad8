// Files for tests: a temporary folder that is removed with its contents, and
// whole files read and written as bytes.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace sqlc::testsupport {

// A new empty folder below the system's temporary folder (left in place).
inline std::filesystem::path makeTempFolder(const std::string& prefix = "sqlc-test-") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    return std::filesystem::path(pattern);
}

// The bytes of a file; a file that cannot be opened raises.
inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the bytes as the whole of a file; a failure raises.
inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// A new empty folder below the system's temporary folder, removed with its
// contents at the end (also where a test took the owner's rights away).
class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix = "sqlc-test-") : path_(makeTempFolder(prefix)) {}
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A path in the folder.
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Writes a file in the folder; its path.
    std::string write(const std::string& name, const std::string& bytes) const {
        writeFile(path_ / name, bytes);
        return file(name);
    }
    // Names of the entries in the folder, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace sqlc::testsupport
