// A fresh folder for the files of one fuzz target, in memory (/dev/shm) where
// the system has it: the targets write files on every input, and a disk
// would make that the slowest part of a run.
#pragma once

#include <string>

namespace sqlc::fuzz {

// Creates the folder and returns its name; aborts when no folder can be made.
std::string makeWorkFolder(const std::string& prefix);

}  // namespace sqlc::fuzz
