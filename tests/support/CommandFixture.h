// A fresh database with a small table of Turkish rows, the window's session
// and the recording presenter and view; the run commands go through them.
#pragma once

#include "core/RunCommand.h"
#include "core/Session.h"
#include "support/KisiTableTest.h"
#include "support/Recorders.h"

namespace sqlc::testsupport {

class CommandFixture : public KisiTableTest {
  protected:
    void TearDown() override {
        try {
            session_.connection().close();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "Closing the session failed: " << e.what();
        }
        KisiTableTest::TearDown();
    }

    core::Outcome run(core::CommandSource source, const std::string& typedPath,
                      const std::string& text) {
        core::CommandInputs inputs;
        inputs.typedPath = typedPath;
        (source == core::CommandSource::SqlButton ? inputs.sqlText : inputs.scriptText) = text;
        return core::RunCommand(session_, view_, presenter_).execSqlScript(source, inputs);
    }
    core::Outcome runSql(const std::string& sql) {
        return run(core::CommandSource::SqlButton, path(), sql);
    }
    core::Outcome runScript(const std::string& script) {
        return run(core::CommandSource::ScriptButton, path(), script);
    }
    // The messages shown so far, as UTF-8.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& m : presenter_.messages) out.push_back(std::string(m));
        return out;
    }
    int64_t count(const std::string& sql) {
        const common::Value v = scalar(sql);
        return v.kind() == common::Value::Kind::Int64 ? v.asInt64() : v.asInt32();
    }

    core::Session session_{core::ConnectionSettings::fromEnvironment()};
    RecordingPresenter presenter_;
    RecordingResultView view_;
};

}  // namespace sqlc::testsupport
