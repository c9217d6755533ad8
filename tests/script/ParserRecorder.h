// Test helper: runs a script text through a ScriptParser and records every
// event with the statement's tokens and start line, in a form that gtest
// prints readably.
#pragma once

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

// Binds the parser's events to a list of records.
class ParserRecorder {
  public:
    explicit ParserRecorder(ScriptParser& parser) : parser_(parser) {
        parser_.onParse = [this](ParseKind kind, const std::string& text) {
            events.push_back(
                {parseKindName(kind), text, parser_.tokens(), parser_.statementStartLine()});
            if (afterEvent) afterEvent();
        };
        parser_.onError = [this](const std::string& error, const std::string& text, int line) {
            events.push_back({"error: " + error, text, parser_.tokens(), line});
            if (afterEvent) afterEvent();
        };
    }

    // Splits the text at line breaks, assigns it and parses it.
    std::vector<Recorded> run(const std::string& scriptText) {
        parser_.setScript(TextLines::split(scriptText));
        parser_.parse();
        return events;
    }

    std::vector<Recorded> events;
    std::function<void()> afterEvent;

  private:
    ScriptParser& parser_;
};

}  // namespace sqlc::script::test
