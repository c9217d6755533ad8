// Test helper: runs a script text through a ScriptParser and records every
// event with the statement's tokens and start line, in a form that gtest
// prints readably.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "script/ScriptParser.h"
#include "script/TextLines.h"

namespace sqlc::script::test {

// One event: the kind's name, or "error: <message>" for OnError.
struct Recorded {
    std::string event;
    std::string text;
    std::vector<std::string> tokens;
    int line = 0;
    bool operator==(const Recorded&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Recorded& r) {
    os << "{" << r.event << ", \"" << r.text << "\", [";
    for (size_t i = 0; i < r.tokens.size(); ++i) os << (i ? "|" : "") << r.tokens[i];
    return os << "], line " << r.line << "}";
}

// Pulls a parser's statements into a list of records.
class ParserRecorder {
  public:
    explicit ParserRecorder(ScriptParser& parser) : parser_(parser) {}

    // Splits the text at line breaks, assigns it and reads all of it.
    std::vector<Recorded> run(const std::string& scriptText) {
        parser_.setScript(TextLines::split(scriptText));
        return drain();
    }

    // Reads the statements left (all of them, or up to the first invalid one
    // when stopAtError is set).
    std::vector<Recorded> drain() {
        while (const ScriptStatement* st = parser_.next()) {
            events.push_back({st->invalid() ? "error: " + st->error : parseKindName(st->kind),
                              st->text, st->tokens, parser_.statementStartLine()});
            if (afterEvent) afterEvent();
            if (stopAtError && st->invalid()) break;
        }
        return events;
    }

    std::vector<Recorded> events;
    std::function<void()> afterEvent;
    bool stopAtError = false;

  private:
    ScriptParser& parser_;
};

}  // namespace sqlc::script::test
