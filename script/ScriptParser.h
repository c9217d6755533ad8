// Reads an SQL script one statement at a time: terminator and SET TERM, quotes
// (also q'{...}' literals), block and line comments, procedure bodies, INPUT
// of further files, the DESCRIBE shorthand and the script commands. Each
// statement is classified and handed to the owner through an event before the
// next one is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodePage.h"
#include "script/TextLines.h"

namespace sqlc::script {

// Kind of a script statement.
enum class ParseKind {
    stmtDDL,
    stmtDML,
    stmtSET,
    stmtCONNECT,
    stmtDrop,
    stmtCREATE,
    stmtINPUT,
    stmtEMPTY,
    stmtTERM,
    stmtERR,
    stmtCOMMIT,
    stmtROLLBACK,
    stmtReconnect,
    stmtSkip,  // a client-side command of the isql tool (SET LIST, SHOW, OUTPUT ...): skipped
    stmtExit,  // EXIT (commit) or QUIT (roll back): ends the script
};

// The kind's name as the command-line program lists it ("DDL", "SET TERM",
// "CREATE DATABASE", ...).
const char* parseKindName(ParseKind kind);

// Where a statement (or a parse error) lies. `file` is the INPUT file the
// statement was read from, as opened (a relative name joined to the folder of
// the file that named it), empty for the script itself; `line` is the 0-based line in that file. `begin` and `end`
// (end exclusive) cover the statement in the script itself; for a statement
// of an INPUT file they cover the INPUT statement that led to it.
struct ScriptSpan {
    std::string file;
    int line = 0;
    ScriptPosition begin;
    ScriptPosition end;
    bool operator==(const ScriptSpan&) const = default;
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

    // The script, as lines or as one text (its lines cut at CR LF, LF or
    // CR); either rewinds the parser. The text is kept as it is, its lines
    // read as views into it.
    void setScript(const std::vector<std::string>& lines);
    void setScriptText(std::string text);
    size_t scriptLineCount() const { return script_.lineCount(); }
    // The character set statements travel in: a statement holding a
    // character it cannot carry is refused ("Satır N: U+XXXX karakteri ...").
    // nullptr (at first) checks nothing.
    void setConnectionCharset(const common::Charset* charset) { charset_ = charset; }
    const common::Charset* connectionCharset() const { return charset_; }
    // The file the script lines were read from, if any: an INPUT of that file
    // is a cycle, and a relative name its INPUT statements give is taken
    // from that file's folder (without it, from the working folder). Kept
    // across setScript.
    void setScriptFileName(const std::string& fileName) { scriptFileName_ = fileName; }

    // Nested INPUT files deeper than this are refused.
    static constexpr int kMaxInputDepth = 64;

    // Lines of the INPUT file being read (empty when reading the script).
    std::vector<std::string> inputLines() const;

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

    // The statement being reported: its tokens as written and the 0-based
    // script line on which it starts (for a statement of an INPUT file, the
    // line of the INPUT statement in the script).
    const std::vector<std::string>& tokens() const { return tokens_; }
    // Token i upper-cased (common::upper), empty when the statement has no
    // token i. Keywords are compared only through this copy; values (names,
    // passwords, file names, literals) are taken from tokens().
    const std::string& keyword(size_t index) const;
    int statementStartLine() const { return statementStartLine_; }
    // Where the statement being reported lies; during an error event, where
    // the error lies (the line of an unclosed quote, the INPUT statement of a
    // cycle).
    const ScriptSpan& statementSpan() const { return span_; }
    // For a skipped statement: the isql command it is, as isql names it
    // ("SHOW", "SET LIST", "SET KEEP_TRAN_PARAMS" also when written
    // "set keep_tran").
    std::string skippedCommand() const;
    // During an error event: the error is a character the connection lacks.
    bool errorIsLostCharacter() const { return lostCharacterError_; }

    // Bytes of the script lines (each with its line break) read so far by the
    // run, and of all of them: how far a run has got through the script.
    std::uint64_t scriptBytesRead() const { return scriptBytesRead_; }
    std::uint64_t scriptBytes() const { return scriptBytes_; }

    int scriptLine() const { return scriptLine_; }
    int inputLine() const;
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
    // An INPUT file being read. Files are nested: when one ends, reading goes
    // on in the file (or script) that named it.
    struct InputSource {
        LinedText lines;
        std::string path;  // as opened: relative names resolved
        int next = 0;
        int id = 0;  // index into sourceInfo_
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
    };
    // Name of a source and the INPUT statement in the script that led to it.
    struct SourceInfo {
        std::string name;
        ScriptPosition originBegin;
        ScriptPosition originEnd;
    };
    // A line appended to the work buffer: the absolute offset of the line
    // break put before it, its source and its line there.
    struct LineMark {
        std::uint64_t offset = 0;
        int source = 0;
        int line = 0;
    };
    struct Place {
        int source = 0;
        int line = 0;
        int column = 0;
    };

    void runLoop();
    void resetRun();
    bool appendNextLine();
    void appendToWork(std::string_view line, int source, int lineIndex);
    void consumeWork(size_t count);
    void clearWork();
    std::uint64_t absolute(size_t bufferIndex) const { return bufferBase_ + bufferIndex; }
    Place placeOf(std::uint64_t offset) const;
    ScriptPosition scriptPositionOf(const Place& place, bool end) const;
    void setSpan(std::uint64_t begin, std::uint64_t end);
    bool skipLeadingComments();
    void readNextStatement();
    void scanToken();
    void endToken(size_t start, size_t end, bool startsInComment);
    void terminatorFound(size_t start, size_t end);
    void applyProcedureRules(std::string_view token);
    bool hasBodyHead() const;
    bool unclosedAtEnd();
    bool findLostCharacter();
    ParseKind classifyStatement() const;
    void actOnStatement(ParseKind kind);
    bool describeRewrite();
    void loadInputFile();
    std::string resolveInputName(const std::string& name) const;
    void reportErrorAtSpan(const std::string& error, const std::string& sqlText);

    LinedText script_;
    const common::Charset* charset_ = nullptr;
    std::string scriptFileName_;
    std::vector<InputSource> inputs_;
    // Every source of the run, the script first.
    std::deque<SourceInfo> sourceInfo_;
    std::string terminator_ = ";";
    bool paused_ = false;
    std::vector<std::string> tokens_;
    // Upper-cased copies of the first tokens, made as keyword() asks for them.
    mutable std::vector<std::string> keywords_;
    // Source text: the unconsumed part is workText_[workPos_, end). Consumed
    // text is dropped by moving the offset; the buffer is compacted only when
    // more than half of it is consumed, so reading stays linear. Offsets that
    // outlive a compaction are absolute: bufferBase_ + index.
    std::string workText_;
    size_t workPos_ = 0;
    std::uint64_t bufferBase_ = 0;
    std::deque<LineMark> marks_;
    int scriptLine_ = 0;
    std::uint64_t scriptBytesRead_ = 0;
    std::uint64_t scriptBytes_ = 0;
    int statementStartLine_ = 0;
    bool readingInput_ = false;
    ScriptSpan span_;

    // Scan state of the statement being read.
    bool inSingleQuotes_ = false;
    bool inDoubleQuotes_ = false;
    bool inComment_ = false;
    char altClose_ = 0;  // inside q'<...>': its closing character, else 0
    bool procedureMode_ = false;
    int blockDepth_ = 0;  // BEGIN / CASE not yet closed by END in a body
    bool done_ = false;
    bool exitRequested_ = false;
    bool lostCharacterError_ = false;
    std::uint64_t statementBegin_ = 0;
    std::uint64_t statementEnd_ = 0;  // after the last character of the last token
    std::uint64_t openedAt_ = 0;      // where the open quote or comment began
    std::string statementText_;

    bool running_ = false;
};

}  // namespace sqlc::script
