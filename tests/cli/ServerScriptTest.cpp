// Scripts against a real Firebird server: the fixture starts the server
// binary of firebird3.0-server on a free loopback port, with a root folder,
// configuration and security database of its own in a temporary folder (user
// SYSDBA with a password of the test's), and stops it afterwards. A server
// checks the user and password, which the embedded engine does not. No root
// rights are needed: the server runs as the test's user and listens only on
// 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cli/CliProcess.h"
#include "script/ScriptExecutor.h"
#include "script/TextLines.h"
#include "support/FirebirdTestDb.h"
#include "support/Process.h"

namespace sqlc::script {
namespace {

namespace fs = std::filesystem;
using clitest::readFile;
using clitest::writeFile;
using testsupport::TextRows;

constexpr const char* kServerBinary = "/usr/sbin/firebird";
constexpr const char* kFirebirdRoot = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
constexpr const char* kPassword = "Sunucu-42";

// A loopback address that accepts a connection on `port` (0 makes it ask
// the system for a free one).
int loopbackSocket(int port, bool connectToIt) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    auto* addr = reinterpret_cast<sockaddr*>(&a);
    socklen_t len = sizeof a;
    const bool ok = connectToIt
                        ? ::connect(s, addr, sizeof a) == 0
                        : ::bind(s, addr, sizeof a) == 0 && ::getsockname(s, addr, &len) == 0;
    ::close(s);
    return ok ? ntohs(a.sin_port) : -1;
}

// The server process. Started with the parent-death signal set to SIGKILL,
// so that it cannot outlive a test process that crashes or is killed; stopped
// with SIGTERM and, when it is still there after a grace period (the server
// does not always follow SIGTERM), with SIGKILL.
class ServerProcess {
  public:
    ~ServerProcess() { stop(); }

    void start(const fs::path& root, const fs::path& log) {
        std::vector<std::string> envStore;
        for (char** p = environ; *p; ++p) {
            const std::string e = *p;
            if (!e.starts_with("FIREBIRD=") && !e.starts_with("FIREBIRD_LOCK=") &&
                !e.starts_with("FIREBIRD_TMP="))
                envStore.push_back(e);
        }
        envStore.push_back("FIREBIRD=" + root.string());
        envStore.push_back("FIREBIRD_LOCK=" + (root / "lock").string());
        envStore.push_back("FIREBIRD_TMP=" + (root / "tmp").string());
        std::vector<char*> envp;
        for (auto& e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string binary = kServerBinary;
        char* argv[] = {binary.data(), nullptr};
        const std::string logName = log.string();
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(127);
            const int fd = ::open(logName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
            }
            ::execve(kServerBinary, argv, envp.data());
            ::_exit(127);
        }
    }

    bool running() const { return pid_ > 0; }

    // Whether the process has ended by itself (a start that failed).
    bool ended() {
        if (pid_ <= 0) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return true;
        }
        return false;
    }

    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        if (!waitUpTo(std::chrono::seconds(5))) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }

  private:
    bool waitUpTo(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    pid_t pid_ = -1;
};

class ServerScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kServerBinary))
            << "firebird3.0-server is not installed (scripts/setup.sh installs it)";
        folder_ = testsupport::makeTempFolder("sqlc-server-");
        makeRoot();
        port_ = loopbackSocket(0, false);
        ASSERT_GT(port_, 0);
        std::ofstream(folder_ / "firebird.conf")
            << "RemoteServicePort = " << port_ << "\nRemoteBindAddress = 127.0.0.1\n"
            << "SecurityDatabase = " << (folder_ / "security3.fdb").string()
            << "\nServerMode = Super\n";
        makeSecurityDatabase();
        server_.start(folder_, folder_ / "server.out");
        for (int i = 0; i < 200 && loopbackSocket(port_, true) != port_ && !server_.ended(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(loopbackSocket(port_, true), port_)
            << "the server did not start on port " << port_ << ": "
            << readFile(folder_ / "server.out")
            << (fs::exists(folder_ / "firebird.log") ? readFile(folder_ / "firebird.log") : "");
    }

    void TearDown() override {
        server_.stop();
        std::error_code ec;
        fs::remove_all(folder_, ec);
        EXPECT_FALSE(ec) << "could not remove " << folder_ << ": " << ec.message();
    }

    // The root folder: the installed one's plugins, messages and plugin list
    // linked, its character set module copied (the engine does not register
    // the character sets of a module that it reaches through a symbolic link
    // into another root: "CHARACTER SET WIN1254 is not defined").
    void makeRoot() {
        const fs::path installed = kFirebirdRoot;
        for (const char* entry : {"plugins", "UDF", "lib", "firebird.msg", "plugins.conf"})
            fs::create_symlink(installed / entry, folder_ / entry);
        fs::create_directory(folder_ / "intl");
        for (const char* entry : {"libfbintl.so", "fbintl.conf"})
            fs::copy_file(fs::canonical(installed / "intl" / entry), folder_ / "intl" / entry);
        fs::create_directory(folder_ / "lock");
        fs::create_directory(folder_ / "tmp");
    }

    // The security database with SYSDBA and the test's password, made by isql
    // through the embedded engine of the private root.
    void makeSecurityDatabase() {
        writeFile(folder_ / "security.sql", "create database '" +
                                                (folder_ / "security3.fdb").string() +
                                                "';\ncreate user SYSDBA password '" + kPassword +
                                                "' using plugin Srp;\ncommit;\n");
        const std::string out = testsupport::shellOutput(
            "FIREBIRD='" + folder_.string() + "' FIREBIRD_LOCK='" + (folder_ / "lock").string() +
            "' isql-fb -q -user SYSDBA -i '" + (folder_ / "security.sql").string() + "' 2>&1");
        ASSERT_EQ(out, "");
    }

    // A database name on this server.
    std::string remote(const std::string& file) const {
        return "127.0.0.1/" + std::to_string(port_) + ":" + (folder_ / file).string();
    }

    // SYSDBA with the password of the test's security database.
    static void logIn(db::DbConnection& c) {
        c.setUserName("SYSDBA");
        c.setPassword(kPassword);
    }

    // Rows of a select over a connection of its own (committed work only).
    TextRows rowsOn(const std::string& database, const std::string& sql) {
        testsupport::OwnConnection c(database, logIn);
        const TextRows rows = testsupport::utf8Rows(c.query(sql));
        c.finish();
        return rows;
    }

    // sqlcalistir-cli script FILE (no database argument) with the session's
    // user and password set to `password`.
    clitest::CliResult runCliScript(const std::string& utf8, const std::string& password) {
        writeFile(folder_ / "script.sql", utf8);
        return clitest::runCli({"script", (folder_ / "script.sql").string()}, folder_, {},
                               {"ISC_USER=SYSDBA", "ISC_PASSWORD=" + password});
    }

    fs::path folder_;
    int port_ = 0;
    ServerProcess server_;
};

TEST_F(ServerScriptTest, CreateDatabaseAndConnectUseTheSessionsUserPasswordAndCharacterSet) {
    // Neither statement names a user or password: the server accepts them only
    // with the session's. The literals reach a UTF8 database through WIN1254.
    const auto result = runCliScript("create database '" + remote("first.fdb") +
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
                                         "insert into t values ('İğne');\n",
                                     kPassword);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(rowsOn(remote("first.fdb"), "select s, octet_length(s) from t order by 1"),
              (TextRows{{"çağrı", "8"}, {"İğne", "6"}}));
    EXPECT_EQ(rowsOn(remote("second.fdb"), "select a from u"), (TextRows{{"1"}}));
}

TEST_F(ServerScriptTest, WrongPasswordsAreRefusedByTheServerAtTheirLine) {
    // The session's wrong password at CREATE DATABASE, and a CONNECT that
    // names a wrong one of its own after a good start: both are refused, the
    // line named, and nothing after them runs.
    struct Case {
        std::string sessionPassword;
        std::string script;
        std::string place;
    };
    const Case cases[] = {
        {"yanlis", "create database '" + remote("a.fdb") + "';\ncreate table t (a int);\n", ":1: "},
        {kPassword,
         "create database '" + remote("b.fdb") + "';\ncreate table t (a int);\nconnect '" +
             remote("b.fdb") + "' user 'SYSDBA' password 'yanlis';\ncreate table u (a int);\n",
         ":3: "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto result = runCliScript(c.script, c.sessionPassword);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find("script.sql" + c.place), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("user name and password are not defined"), std::string::npos)
            << result.err;
    }
    EXPECT_FALSE(fs::exists(folder_ / "a.fdb"));
    EXPECT_EQ(rowsOn(remote("b.fdb"),
                     "select count(*) from rdb$relations where rdb$relation_name in ('T', 'U')"),
              (TextRows{{"1"}}));
}

TEST_F(ServerScriptTest, DataDefinitionWaitsForAnotherConnectionsLock) {
    const std::string database = remote("wait.fdb");
    db::DbConnection db("PasswordDatabase");
    db::DbTransaction tr("PasswordTransaction");
    testsupport::configureConnection(db, database);
    logIn(db);
    testsupport::configureTransaction(tr, db);
    auto runScript = [&](const std::string& text) {
        ScriptExecutor exec;
        exec.setDatabase(&db);
        exec.setTransaction(&tr);
        exec.sqlParser().setScript(TextLines::split(std::string(text)));
        ASSERT_TRUE(exec.validate());
        exec.setTerminator(";");
        exec.execute();
        if (tr.inTransaction()) tr.commitRetaining();
    };
    runScript("create database '" + database + "';\ncreate table t (a int);\n");

    // Another connection changes the table and commits a second later; the
    // script's change of the same table waits for it instead of failing with
    // a lock conflict.
    testsupport::OwnConnection other(database, logIn);
    other.query("alter table t add b int");
    std::thread committer([&other] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        other.commit();
    });
    try {
        runScript("alter table t add c int;\n");
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    committer.join();
    other.close();
    db.close();
    EXPECT_EQ(rowsOn(database,
                     "select count(*) from rdb$relation_fields where "
                     "rdb$relation_name = 'T'"),
              (TextRows{{"3"}}));
}

}  // namespace
}  // namespace sqlc::script
