// Reads an SQL script one statement at a time: terminator and SET TERM, quotes
// (also q'{...}' literals), block and line comments, procedure bodies, INPUT
// of further files, the DESCRIBE shorthand and the script commands. The owner
// pulls the statements one by one (next()), each classified; the script and
// its INPUT files are read in pieces as the statements need them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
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

// A statement read by ScriptParser::next(): what it is, its text, its
// tokens and where it lies; for invalid script text, why.
struct ScriptStatement {
    ParseKind kind = ParseKind::stmtEMPTY;
    // The statement as it goes to the server; for SET the words after SET,
    // for SET TERM the new terminator, a DESCRIBE as its COMMENT ON statement.
    std::string text;
    // Not empty for invalid script text (nothing of it runs): the message.
    std::string error;
    // The error is a character the connection lacks.
    bool lostCharacter = false;
    ScriptSpan span;
    // The tokens as written.
    std::vector<std::string> tokens;

    bool invalid() const { return !error.empty(); }
    // Token i upper-cased (common::upper), empty when there is no token i.
    // Keywords are compared only through this copy; values (names,
    // passwords, file names, literals) are taken from tokens.
    const std::string& keyword(size_t index) const;

  private:
    friend class ScriptParser;
    // Upper-cased copies of the first tokens, made as keyword() asks for them.
    mutable std::vector<std::string> keywords_;
};

class ScriptParser {
  public:
    ScriptParser();
    virtual ~ScriptParser() = default;
    ScriptParser(const ScriptParser&) = delete;
    ScriptParser& operator=(const ScriptParser&) = delete;

    // The script, as lines, as one text (its lines cut at CR LF, LF or CR)
    // or as a reader of a file (read in pieces at each run); each rewinds
    // the parser.
    void setScript(const std::vector<std::string>& lines);
    void setScriptText(std::string text);
    void setScriptReader(ScriptReader reader);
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

    // Whether INPUT statements read their files (at first they do). When
    // they do not, an INPUT statement is reported as a statement of its own,
    // for a reader that only wants to know where the statements lie.
    void setReadsInputFiles(bool value) { readsInputFiles_ = value; }

    // Nested INPUT files deeper than this are refused.
    static constexpr int kMaxInputDepth = 64;

    // The statement terminator, ";" at first. An empty value is refused (the
    // old one stays), so that every statement consumes text.
    const std::string& terminator() const { return terminator_; }
    void setTerminator(const std::string& value);

    // Goes back to the first line of the script. The terminator is not
    // reset.
    void rewind();
    // Reads the next statement: a statement to run or invalid script text
    // (INPUT, empty statements and comments are taken care of here). nullptr
    // when the sources are exhausted or after EXIT / QUIT. The statement
    // holds until the next call.
    const ScriptStatement* next();

    // The statement next() gave last: its tokens as written, their
    // upper-cased copies, and the 0-based script line on which it starts
    // (for a statement of an INPUT file, the line of the INPUT statement in
    // the script; for invalid text, the line where the fault lies).
    const ScriptStatement& statement() const { return st_; }
    const std::vector<std::string>& tokens() const { return st_.tokens; }
    const std::string& keyword(size_t index) const { return st_.keyword(index); }
    int statementStartLine() const { return statementStartLine_; }
    // Where that statement lies; for invalid text, where the fault lies (the
    // line of an unclosed quote, the INPUT statement of a cycle).
    const ScriptSpan& statementSpan() const { return st_.span; }
    // For a skipped statement: the isql command it is, as isql names it
    // ("SHOW", "SET LIST", "SET KEEP_TRAN_PARAMS" also when written
    // "set keep_tran").
    std::string skippedCommand() const;

    // Bytes of the script (its lines with their line breaks) read so far by
    // the run, and of all of it: how far a run has got through the script.
    std::uint64_t scriptBytesRead() const { return script_.bytesRead(); }
    std::uint64_t scriptBytes() const { return script_.size(); }

    // Empties the lines between a "{$IFDEF " marker not naming `define` and the
    // next "{$ENDIF}", and every marker line. `define` is upper case; when it is
    // blank only the marker lines are emptied. Lines are never removed.
    static void filterConditionalLines(std::vector<std::string>& lines, const std::string& define);

  private:
    // An INPUT file being read. Files are nested: when one ends, reading goes
    // on in the file (or script) that named it.
    struct InputSource {
        ScriptReader lines;
        std::string path;  // as opened: relative names resolved
        int next = 0;  // lines read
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

    // Source text read and not yet consumed.
    std::string_view workText() const { return std::string_view(workText_).substr(workPos_); }
    bool linesLeft();
    void report(ParseKind kind);
    void reportError(const std::string& error);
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
    void reportErrorAtSpan(const std::string& error);

    ScriptReader script_;
    int scriptLine_ = 0;  // lines of the script read
    // Every line read is valid UTF-8 (INPUT files are decoded).
    bool validUtf8_ = false;
    const common::Charset* charset_ = nullptr;
    std::string scriptFileName_;
    std::vector<InputSource> inputs_;
    // Every source of the run, the script first.
    std::deque<SourceInfo> sourceInfo_;
    std::string terminator_ = ";";
    // The statement being read, then reported.
    ScriptStatement st_;
    bool reported_ = false;
    // Source text: the unconsumed part is workText_[workPos_, end). Consumed
    // text is dropped by moving the offset; the buffer is compacted only when
    // more than half of it is consumed, so reading stays linear. Offsets that
    // outlive a compaction are absolute: bufferBase_ + index.
    std::string workText_;
    size_t workPos_ = 0;
    std::uint64_t bufferBase_ = 0;
    std::deque<LineMark> marks_;
    int statementStartLine_ = 0;

    // Scan state of the statement being read.
    bool inSingleQuotes_ = false;
    bool inDoubleQuotes_ = false;
    bool inComment_ = false;
    char altClose_ = 0;  // inside q'<...>': its closing character, else 0
    bool procedureMode_ = false;
    int blockDepth_ = 0;  // BEGIN / CASE not yet closed by END in a body
    bool done_ = false;
    bool exitRequested_ = false;
    std::uint64_t statementBegin_ = 0;
    std::uint64_t statementEnd_ = 0;  // after the last character of the last token
    std::uint64_t openedAt_ = 0;      // where the open quote or comment began
    bool readsInputFiles_ = true;
};

}  // namespace sqlc::script
