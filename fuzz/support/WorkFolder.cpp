// Work folders of the fuzz targets.
#include "fuzz/support/WorkFolder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace sqlc::fuzz {

// Makes a uniquely named folder under /dev/shm when that is writable, else under /tmp.
std::string makeWorkFolder(const std::string& prefix) {
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/" + prefix + "-XXXXXX";
    // mkdtemp replaces the X characters in place, so it gets a writable, NUL-terminated copy; the
    // pattern stays intact for the message.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        std::perror(("cannot create a work folder " + pattern).c_str());
        std::abort();
    }
    return std::string(name.data());
}

}  // namespace sqlc::fuzz
