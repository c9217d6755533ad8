// Reads an SQL script one statement at a time: terminator and SET TERM, quotes,
// block comments, procedure bodies, INPUT of further files, the DESCRIBE
// shorthand and the script commands. Each statement is classified and handed
// to the owner through an event before the next one is read.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sqlc::script {

// Kind of a script statement. The order of the members is fixed.
enum class ParseKind {
    stmtDDL,
    stmtDML,
    stmtSET,
    stmtCONNECT,
    stmtDrop,
    stmtCREATE,
    stmtALTER,  // kept in the enumeration; never produced
    stmtINPUT,
    stmtUNK,  // kept in the enumeration; never produced
    stmtEMPTY,
    stmtTERM,
    stmtERR,
    stmtCOMMIT,
    stmtROLLBACK,
    stmtReconnect,
};

// A statement read from the script: its kind and its text.
using ParseStatementEvent = std::function<void(ParseKind kind, const std::string& sqlText)>;
// Invalid script text: the message, the statement text and the 0-based script
// line on which the statement starts.
using ParseErrorEvent =
    std::function<void(const std::string& error, const std::string& sqlText, int lineIndex)>;

class ScriptParser {
  public:
    ScriptParser();
    virtual ~ScriptParser() = default;
    ScriptParser(const ScriptParser&) = delete;
    ScriptParser& operator=(const ScriptParser&) = delete;

    ParseErrorEvent onError;
    ParseStatementEvent onParse;

    // The script lines. Assigning copies the lines and rewinds the parser;
    // changing the returned list in place does neither.
    std::vector<std::string>& script() { return script_; }
    const std::vector<std::string>& script() const { return script_; }
    void setScript(const std::vector<std::string>& lines);

    // Lines of the file named by the most recent INPUT statement.
    const std::vector<std::string>& inputLines() const { return inputLines_; }

    // The statement terminator, ";" at first. An empty value is refused (the
    // old one stays), so that every statement consumes text.
    const std::string& terminator() const { return terminator_; }
    void setTerminator(const std::string& value);

    // Setting true stops the run before the next statement; setting false
    // continues with the next statement at once. When that happens inside an
    // event handler of a running parse, the running loop goes on after the
    // handler returns instead of starting a nested one.
    bool paused() const { return paused_; }
    void setPaused(bool value);

    // Starts from the first line and reads until the sources are exhausted or
    // the run is paused. The terminator is not reset.
    void parse();

    // The statement being reported: its tokens and the 0-based script line on
    // which it starts (lines read from an INPUT file leave it unchanged).
    const std::vector<std::string>& tokens() const { return tokens_; }
    int statementStartLine() const { return statementStartLine_; }
    // Token i as written in the script. It differs from tokens()[i] only for a
    // token written directly against the terminator, which tokens() holds in
    // upper case; file names and passwords are taken from here.
    const std::string& tokenAsWritten(size_t index) const;

    int scriptLine() const { return scriptLine_; }
    int inputLine() const { return inputLine_; }
    bool readingInput() const { return readingInput_; }
    // Source text read and not yet consumed.
    std::string_view workText() const { return std::string_view(workText_).substr(workPos_); }

    // Empties the lines between a "{$IFDEF " marker not naming `define` and the
    // next "{$ENDIF}", and every marker line. `define` is upper case; when it is
    // blank only the marker lines are emptied. Lines are never removed.
    static void filterConditionalLines(std::vector<std::string>& lines, const std::string& define);

  protected:
    virtual void reportStatement(ParseKind kind, const std::string& sqlText);
    virtual void reportError(const std::string& error, const std::string& sqlText);

  private:
    void runLoop();
    bool appendNextLine();
    void appendToWork(const std::string& line);
    void consumeWork(size_t count);
    void clearWork();
    bool skipLeadingComments();
    void readNextStatement();
    void scanToken();
    void endToken(size_t start, size_t end);
    void terminatorFound(size_t start, size_t end);
    void applyProcedureRules(std::string_view token);
    ParseKind classifyStatement() const;
    void actOnStatement(ParseKind kind);
    bool describeRewrite();
    void loadInputFile();

    std::vector<std::string> script_;
    std::vector<std::string> inputLines_;
    std::string terminator_ = ";";
    bool paused_ = false;
    std::vector<std::string> tokens_;
    // Source text: the unconsumed part is workText_[workPos_, end). Consumed
    // text is dropped by moving the offset; the buffer is compacted only when
    // more than half of it is consumed, so reading stays linear.
    std::string workText_;
    size_t workPos_ = 0;
    int scriptLine_ = 0;
    int statementStartLine_ = 0;
    int inputLine_ = 0;
    bool readingInput_ = false;

    // Scan state of the statement being read.
    bool inSingleQuotes_ = false;
    bool inDoubleQuotes_ = false;
    bool inComment_ = false;
    bool procedureMode_ = false;
    bool done_ = false;
    std::string statementText_;
    // The token written against the terminator, as written, and its index.
    std::string closingTokenAsWritten_;
    size_t closingTokenIndex_ = static_cast<size_t>(-1);

    bool running_ = false;
};

}  // namespace sqlc::script
