// Scripts against a real Firebird server: the fixture starts the server
// binary of firebird3.0-server on a free loopback port, with a configuration
// and a security database of its own in a temporary folder (user SYSDBA with
// the password of the program's settings), and stops it afterwards. A server
// checks the user and password, which the embedded engine does not.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "script/ScriptExecutor.h"
#include "script/TextLines.h"
#include "support/FirebirdTestDb.h"

// Each test gets a server of its own. SetUp fills a private Firebird root, has isql make the
// security database in it and then calls startServer, which needs all of that in place. The tests
// push scripts through runScript on connections they configure themselves and check the outcome
// with rowsOn, whose separate connection sees just what was committed. TearDown stops the process
// in pid_ before it deletes folder_.
extern char** environ;

namespace sqlc::script {
namespace {

using testsupport::TextRows;

constexpr const char* kServerBinary = "/usr/sbin/firebird";
constexpr const char* kFirebirdRoot = "/usr/lib/x86_64-linux-gnu/firebird/3.0";

// Binds with port 0, so the kernel picks an unused port, and reads the choice back with
// getsockname. The socket is closed again so that the server can bind the port itself. Returns 0
// on failure, which SetUp rejects.
int freeLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        if (s >= 0) ::close(s);
        return 0;
    }
    ::close(s);
    return ntohs(a.sin_port);
}

// A completed TCP connect is the sign that the server is listening; nothing is sent, and the
// socket is closed at once.
bool accepts(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (s >= 0) ::close(s);
    return ok;
}

class ServerScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kServerBinary))
            << "firebird3.0-server is not installed (scripts/setup.sh installs it)";
        folder_ = testsupport::makeTempFolder("sqlc-server-");
        port_ = freeLoopbackPort();
        ASSERT_NE(port_, 0);
        // FIREBIRD will point at folder_, so the engine looks there for its plugins and messages.
        // Links supply the installed ones, while the configuration stays private.
        for (const char* entry : {"plugins", "intl", "UDF", "lib", "firebird.msg", "plugins.conf"})
            std::filesystem::create_symlink(std::filesystem::path(kFirebirdRoot) / entry,
                                            folder_ / entry);
        std::filesystem::create_directory(folder_ / "lock");
        const std::string security = (folder_ / "security3.fdb").string();
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before isql or the server reads it.
        std::ofstream(folder_ / "firebird.conf")
            << "RemoteServicePort = " << port_ << "\nRemoteBindAddress = 127.0.0.1\n"
            << "SecurityDatabase = " << security << "\nServerMode = Super\n";
        // The security database, made by isql through the embedded engine of
        // this private root.
        std::ofstream(folder_ / "security.sql")
            << "create database '" << security << "';\ncreate user " << testsupport::testUser()
            << " password '" << testsupport::testPassword() << "' using plugin Srp;\ncommit;\n";
        // Assignments in front of a shell command hold for that command alone, so the test's own
        // environment stays as it was.
        const std::string env = "FIREBIRD='" + folder_.string() + "' FIREBIRD_LOCK='" +
                                (folder_ / "lock").string() + "' ";
        // Output is discarded, so a failure of isql shows just as a nonzero status.
        ASSERT_EQ(std::system((env + "isql-fb -q -user " + testsupport::testUser() + " -i '" +
                               (folder_ / "security.sql").string() + "' >/dev/null 2>&1")
                                  .c_str()),
                  0);
        startServer();
    }

    void TearDown() override {
        // TearDown also runs when SetUp failed part way. pid_ is then still -1, and kill with -1
        // would signal every process the user may signal.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            // Waiting reaps the child and makes sure the server has ended before its files are
            // removed.
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        // With an error_code, remove_all reports trouble there instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    void startServer() {
        std::vector<std::string> envStore;
        // Inherited values are dropped first, because with two entries of one name it is unclear
        // which the server would take.
        for (char** p = environ; *p; ++p) {
            const std::string e = *p;
            if (!e.starts_with("FIREBIRD=") && !e.starts_with("FIREBIRD_LOCK="))
                envStore.push_back(e);
        }
        envStore.push_back("FIREBIRD=" + folder_.string());
        envStore.push_back("FIREBIRD_LOCK=" + (folder_ / "lock").string());
        // These pointers refer into the strings of envStore, so envStore must be complete before
        // this loop and stay unchanged until the spawn. The null pointer ends the list.
        std::vector<char*> envp;
        for (auto& e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string binary = kServerBinary;
        char* argv[] = {binary.data(), nullptr};
        // posix_spawn returns an error number instead of setting errno; 0 means that pid_ now
        // holds the child.
        ASSERT_EQ(::posix_spawn(&pid_, kServerBinary, nullptr, nullptr, argv, envp.data()), 0);
        // Up to 100 probes with 100 ms between them give the server about ten seconds to come up.
        for (int i = 0; i < 100 && !accepts(port_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(accepts(port_)) << "the server did not start on port " << port_;
    }

    // A database name on this server.
    std::string remote(const std::string& file) const {
        return "127.0.0.1/" + std::to_string(port_) + ":" + (folder_ / file).string();
    }

    // Rows of a select over a connection of its own (committed work only).
    TextRows rowsOn(const std::string& database, const std::string& sql) {
        db::DbConnection c("ServerTest");
        db::DbTransaction t("ServerTestTransaction");
        testsupport::configureConnection(c, database);
        testsupport::configureTransaction(t, c);
        c.open();
        t.start();
        TextRows out;
        for (const auto& row : testsupport::runQuery(c, t, sql)) {
            std::vector<std::string> r;
            for (const auto& v : row) {
                // Text8 values hold code page 1254 bytes; they become UTF-8 to compare equal to
                // the literals in this source.
                r.push_back(v.kind() == common::Value::Kind::Text8
                                ? common::cp1254ToUtf8(v.asText8())
                                : testsupport::valueText(v));
            }
            out.push_back(r);
        }
        t.commit();
        c.close();
        return out;
    }

    // Runs a script the way the script command does, on a connection set up
    // like the program's (user, password, WIN1254) that is not yet open.
    void runScript(db::DbConnection& db, db::DbTransaction& tr, const std::string& utf8) {
        ScriptExecutor exec;
        exec.setDatabase(&db);
        exec.setTransaction(&tr);
        // The script is converted to the connection's character set before it is split, so the
        // executor sees 1254 bytes.
        exec.script() = TextLines::split(common::utf8ToCp1254(utf8));
        ASSERT_TRUE(exec.validate());
        exec.setTerminator(";");
        exec.execute();
        // Commits what the script left pending, so that other connections see it, yet keeps the
        // transaction usable for a later runScript.
        if (tr.inTransaction()) tr.commitRetaining();
    }

    std::filesystem::path folder_;
    int port_ = 0;
    pid_t pid_ = -1;
};

TEST_F(ServerScriptTest, CreateDatabaseAndConnectUseTheSessionsUserPasswordAndCharacterSet) {
    db::DbConnection db("PasswordDatabase");
    db::DbTransaction tr("PasswordTransaction");
    testsupport::configureConnection(db, remote("first.fdb"));
    testsupport::configureTransaction(tr, db);
    // Neither statement names a user or password: the server accepts them only
    // with the session's.
    runScript(db, tr,
              "create database '" + remote("first.fdb") +
                  "' default character set utf8;\n"
                  "create table t (s varchar(10));\n"
                  "insert into t values ('çağrı');\n"
                  "create database '" +
                  remote("second.fdb") +
                  "';\n"
                  "create table u (a int);\n"
                  "insert into u values (1);\n"
                  "connect '" +
                  remote("first.fdb") +
                  "';\n"
                  "insert into t values ('İğne');\n");
    // The last CONNECT in the script must have moved the session back from second.fdb.
    EXPECT_EQ(db.databaseName(), remote("first.fdb"));
    db.close();
    // The byte lengths prove UTF-8 storage: çağrı has five letters, three of them two bytes long,
    // so 8; İğne has four letters, two of them two bytes long, so 6. In code page 1254 they would
    // be 5 and 4.
    EXPECT_EQ(rowsOn(remote("first.fdb"), "select s, octet_length(s) from t order by 1"),
              (TextRows{{"çağrı", "8"}, {"İğne", "6"}}));
    EXPECT_EQ(rowsOn(remote("second.fdb"), "select a from u"), (TextRows{{"1"}}));
}

TEST_F(ServerScriptTest, DataDefinitionWaitsForAnotherConnectionsLock) {
    const std::string database = remote("wait.fdb");
    db::DbConnection db("PasswordDatabase");
    db::DbTransaction tr("PasswordTransaction");
    testsupport::configureConnection(db, database);
    testsupport::configureTransaction(tr, db);
    runScript(db, tr, "create database '" + database + "';\ncreate table t (a int);\n");

    db::DbConnection other("Other");
    db::DbTransaction otherTr("OtherTransaction");
    testsupport::configureConnection(other, database);
    testsupport::configureTransaction(otherTr, other);
    other.open();
    otherTr.start();
    // The altered table stays uncommitted here, so the script below meets a change still in
    // progress.
    testsupport::runQuery(other, otherTr, "alter table t add b int");
    // The commit needs a thread of its own, since this one is blocked in runScript until the other
    // transaction ends.
    std::thread committer([&otherTr] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        otherTr.commit();
    });
    // An exception must not leave the test before the join: destroying a joinable std::thread ends
    // the whole program.
    try {
        runScript(db, tr, "alter table t add c int;\n");
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    // The join comes before the close because the thread still uses a transaction of that
    // connection.
    committer.join();
    other.close();
    db.close();
    // Three columns, a, b and c, show that both changes were kept.
    EXPECT_EQ(rowsOn(database,
                     "select count(*) from rdb$relation_fields where "
                     "rdb$relation_name = 'T'"),
              (TextRows{{"3"}}));
}

}  // namespace
}  // namespace sqlc::script
