// Parser throughput: Validate over a generated script of mixed statements and
// over one long single-line statement, each at full and at half size, so that
// the time can be seen to grow linearly with the text.
//
//   bench_script_parser [mixed-MB] [single-line-MB] [rounds]   (default 50 20 3)
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "script/ScriptExecutor.h"

namespace {

using sqlc::script::ScriptExecutor;
using Lines = std::vector<std::string>;

// Counts two extra bytes per line for a line break, the same rule add uses in mixedScript, so the
// printed MB match the size that script was built to. Two lines of 10 bytes count as 24; no lines
// count as 0.
size_t textSize(const Lines& lines) {
    size_t n = 0;
    for (const auto& l : lines) n += l.size() + 2;
    return n;
}

// Inserts with quoted ";" and Turkish letters (UTF-8), block and line
// comments, multi-line updates, DDL, and procedures between SET TERM pairs.
Lines mixedScript(size_t bytes) {
    Lines lines;
    size_t size = 0;
    auto add = [&](std::string line) {
        // The length is read before the move below, because a moved-from string no longer has a
        // dependable size.
        size += line.size() + 2;
        lines.push_back(std::move(line));
    };
    add("CREATE TABLE MUSTERI (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(60), NOTLAR "
        "VARCHAR(200));");
    // The size is tested only between passes, so a pass that has begun is finished and the text
    // runs a little past the target. That keeps a two-line UPDATE or a SET TERM pair from being
    // cut in half, which would make validation fail. A target of 0 leaves just the CREATE TABLE.
    for (long i = 0; size < bytes; ++i) {
        const std::string n = std::to_string(i);
        add("INSERT INTO MUSTERI (ID, AD, NOTLAR) VALUES (" + n + ", 'Müşteri " + n +
            "; ŞşIığ', 'a;b;c /* not a comment */');");
        if (i % 5 == 0) add("/* block comment; with ; terminators */ UPDATE MUSTERI");
        if (i % 5 == 0) add("   SET AD = 'x;y' WHERE ID = " + n + "; -- it's done; next");
        // The single apostrophe is left unpaired on purpose of the test: a parser that looked for
        // quotes inside comments would read on into the following lines as text.
        if (i % 3 == 0) add("-- line comment with a quote ' and a terminator ;");
        if (i % 10 == 0) add("SELECT COUNT(*) FROM MUSTERI WHERE AD LIKE '%;%'; COMMIT;");
        // While "^" is the terminator, the semicolons in the body do not end the statement; END^
        // does. The closing SET TERM has to come last in the group, since the lines that follow
        // end in ";" again.
        if (i % 40 == 0) {
            add("/* procedure " + n);
            add("   with a comment over two lines */");
            add("SET TERM ^ ;");
            add("CREATE PROCEDURE P" + n + " (A INTEGER) RETURNS (B INTEGER) AS");
            add("BEGIN");
            add("  B = A + 1; /* ; */");
            add("  IF (B > 10) THEN B = 10;");
            add("  SUSPEND;");
            add("END^");
            add("SET TERM ; ^");
        }
        if (i % 100 == 0) add("CREATE INDEX IX_" + n + " ON MUSTERI (AD);");
    }
    return lines;
}

// One statement on one line: a long IN list of quoted values holding ";".
Lines singleLine(size_t bytes) {
    std::string s = "SELECT * FROM MUSTERI WHERE NOTLAR IN (";
    // The spare 64 bytes hold the last list item, which can pass the target, and the closing text,
    // so the string need not grow again.
    s.reserve(bytes + 64);
    // Each item ends in a comma, so the list is still open when the loop stops; 'son' then closes
    // it without a dangling comma. A target below the length of the opening text gives a list of
    // 'son' alone.
    for (long i = 0; s.size() < bytes; ++i) s += "'v;" + std::to_string(i) + "', ";
    s += "'son');";
    return {s};
}

// Processor time used by the whole process, all threads together. Only the difference of two
// readings is of use; time spent waiting is not in it, which is why it is shown beside wall time.
double cpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Best wall-clock and best processor seconds of the rounds.
struct Times {
    // The start values are far above a real timing, so the first round replaces both.
    double wall = 1e30;
    double cpu = 1e30;
};

// The script is handed over once, before the clocks start, and validated again in each round; the
// copying of the lines is therefore not part of the measured time.
Times validateSeconds(ScriptExecutor& exec, const Lines& lines, int rounds) {
    exec.sqlParser().setScript(lines);
    Times best;
    for (int r = 0; r < rounds; ++r) {
        // SET TERM in the script changes the terminator, so it is put back before each round and
        // each starts from the same state. This happens ahead of the clock readings.
        exec.setTerminator(";");
        const double c0 = cpuNow();
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = exec.validate();
        const auto t1 = std::chrono::steady_clock::now();
        const double c1 = cpuNow();
        if (!ok) {
            std::fprintf(stderr, "the generated script did not validate\n");
            std::exit(1);
        }
        // The two minima are kept apart and may come from different rounds: walls of 0.30 and 0.28
        // s with cpu of 0.25 and 0.27 s give 0.28 and 0.25.
        best.wall = std::min(best.wall, std::chrono::duration<double>(t1 - t0).count());
        best.cpu = std::min(best.cpu, c1 - c0);
    }
    return best;
}

// Both sizes go through one executor, the half first, and each text is generated before its timing
// begins. The generator is passed as a function so that the same code measures both kinds of
// script.
void measure(const char* name, Lines (*make)(size_t), size_t bytes, int rounds) {
    ScriptExecutor exec;
    long statements = 0;
    // This runs inside the timed region, so it does no more than count; heavier work here would be
    // billed to the parser.
    exec.onParse = [&](sqlc::script::ParseKind, const std::string&) { ++statements; };
    const Lines half = make(bytes / 2);
    const Lines full = make(bytes);
    statements = 0;
    const Times th = validateSeconds(exec, half, rounds);
    // The counter adds up over the rounds, so it is divided to get one pass: 3 rounds over 1000
    // statements count 3000 and print 1000. It is set to zero again before the full-size run.
    const long halfStatements = statements / rounds;
    statements = 0;
    const Times tf = validateSeconds(exec, full, rounds);
    const long fullStatements = statements / rounds;
    const double mbHalf = textSize(half) / 1e6, mbFull = textSize(full) / 1e6;
    std::printf(
        "%-12s half: %6.1f MB %8ld statements  wall %6.3f s %6.1f MB/s  cpu %6.3f s %6.1f MB/s\n",
        name, mbHalf, halfStatements, th.wall, mbHalf / th.wall, th.cpu, mbHalf / th.cpu);
    std::printf(
        "%-12s full: %6.1f MB %8ld statements  wall %6.3f s %6.1f MB/s  cpu %6.3f s %6.1f MB/s\n",
        name, mbFull, fullStatements, tf.wall, mbFull / tf.wall, tf.cpu, mbFull / tf.cpu);
    // With linear cost the time ratios come out near the size ratio, about 2; quadratic cost would
    // push them towards 4.
    std::printf("%-12s time full / half: wall %.2f, cpu %.2f (size ratio %.2f)\n", name,
                tf.wall / th.wall, tf.cpu / th.cpu, mbFull / mbHalf);
}

}  // namespace

int main(int argc, char** argv) {
    const double mixedMb = argc > 1 ? std::atof(argv[1]) : 50;
    const double singleMb = argc > 2 ? std::atof(argv[2]) : 20;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    std::printf("Validate, best of %d rounds (wall-clock and processor time)\n", rounds);
    // MB here means 1e6 bytes and may be a fraction: 0.5 asks for 500000 bytes.
    measure("mixed", mixedScript, static_cast<size_t>(mixedMb * 1e6), rounds);
    measure("single-line", singleLine, static_cast<size_t>(singleMb * 1e6), rounds);
    return 0;
}
