// libFuzzer target: a script as the script command hands it over (split into
// lines, validated, then executed when valid), with no database behind the
// executor. An INPUT file "ek.sql" and a blob file "veri.lob" lie in the
// folder the script runs in, so that INPUT and SET BLOBFILE reach real files.
// The script itself is written there as "self.sql" (the name it runs under)
// and "ring.sql" reads it again, so that INPUT cycles, direct or through
// another file, are reached as well.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <utility>

#include "fuzz/support/WorkFolder.h"
#include "script/ScriptExecutor.h"
#include "script/TextLines.h"

namespace {

void writeFile(const char* name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

void changeFolder(const char* folder) {
    if (::chdir(folder) != 0) {
        std::perror("fuzz_script: change folder");
        std::abort();
    }
}

// A folder of its own for the files; each input runs inside it, and the
// folder the fuzzer was started in is restored after it, so that relative
// corpus names keep working.
class InWorkFolder {
  public:
    InWorkFolder() {
        static const std::string folder = makeFolder();
        if (!::getcwd(start_, sizeof start_)) std::abort();
        changeFolder(folder.c_str());
    }
    ~InWorkFolder() { changeFolder(start_); }

  private:
    static std::string makeFolder() {
        const std::string folder = sqlc::fuzz::makeWorkFolder("sqlc-fuzz-script");
        writeFile((folder + "/ek.sql").c_str(),
                  "CREATE TABLE EK (A INTEGER);\nSET TERM ^ ;\nSELECT 1 FROM R^\nSET TERM ; ^\n");
        writeFile((folder + "/veri.lob").c_str(), std::string(64, '\x5A'));
        writeFile((folder + "/ring.sql").c_str(), "INPUT 'self.sql';\n");
        return folder;
    }
    char start_[4096];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const InWorkFolder inFolder;
    const std::string text(reinterpret_cast<const char*>(data), size);
    writeFile("self.sql", text);

    sqlc::script::ScriptExecutor executor("Fuzz.FScript");
    executor.sqlParser().setScriptFileName("self.sql");
    int errors = 0;
    executor.onParseError = [&](const std::string&, const std::string&, int line) {
        if (line < 0) __builtin_trap();
        ++errors;
    };
    std::vector<std::string> lines = sqlc::script::TextLines::split(text);
    sqlc::script::ScriptParser::filterConditionalLines(lines, "FUZZ");
    executor.sqlParser().setScript(lines);
    executor.setTerminator(";");
    try {
        const bool valid = executor.validate();
        // Validation fails exactly when a statement was reported invalid.
        if (valid != (errors == 0)) __builtin_trap();
        if (!valid) return 0;
        executor.setTerminator(";");
        executor.execute();
    } catch (const std::exception&) {
        // Refusals without a database and unreadable files are the expected
        // end of a run here; crashes, hangs and sanitizer reports are what
        // the target looks for.
    }
    return 0;
}
