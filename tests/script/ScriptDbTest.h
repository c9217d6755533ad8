// The executor on a fresh database's connection and transaction, with the
// script handed over the way the script command hands it: the lines into
// script(), terminator ";" before validating and again before executing.
#pragma once

#include <string>
#include <vector>

#include "script/ScriptExecutor.h"
#include "script/TextLines.h"
#include "support/FirebirdTestDb.h"

namespace sqlc::script {

class ScriptDbTest : public FirebirdDbTest {
  protected:
    void SetUp() override {
        FirebirdDbTest::SetUp();
        exec_.setDatabase(&db());
        exec_.setTransaction(&transaction());
    }

    bool validate(const std::string& text) {
        exec_.sqlParser().setScript(TextLines::split(text));
        exec_.setTerminator(";");
        return exec_.validate();
    }
    void execute(const std::string& text) {
        exec_.sqlParser().setScript(TextLines::split(text));
        exec_.setTerminator(";");
        exec_.execute();
    }
    // Validate, then execute when valid (the script command's order).
    bool run(const std::string& text) {
        if (!validate(text)) return false;
        exec_.setTerminator(";");
        exec_.execute();
        return true;
    }

    // Writes a file into the test's folder; its path.
    std::string writeFile(const std::string& name, const std::string& bytes) {
        testsupport::writeFile(pathIn(name), bytes);
        return pathIn(name);
    }

    ScriptExecutor exec_{"Form1.FScript"};
};

}  // namespace sqlc::script
