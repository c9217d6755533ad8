// Entry of sqlcalistir-cli: the command line without its program name.
#include <iostream>
#include <string>
#include <vector>

#include "cli/Program.h"
#include "db/ClientLocale.h"

int main(int argc, char** argv) {
    sqlc::db::useClientLocale();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return sqlc::cli::Program(std::cin, std::cout, std::cerr, 1, 2).run(args);
}
