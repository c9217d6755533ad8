// Opening the files a script names (INPUT files, blob files) for reading:
// only regular files are read. The open itself never waits (a named pipe
// without a writer would hold it for ever, deaf to signals), and the kind of
// the file is taken from the opened descriptor, so that nothing can be put in
// the name's place between a check and the open.
#pragma once

#include <sys/stat.h>

#include <string>

namespace sqlc::script {

struct OpenedFile {
    int fd = -1;  // open for reading with blocking reads; -1 when refused
    // errno of a refused open (EINVAL for a name holding a NUL byte); 0 with
    // fd -1: the name is no regular file (a pipe, device, socket or folder).
    int error = 0;
    struct stat status {};
};

OpenedFile openRegularFile(const std::string& name);

}  // namespace sqlc::script
