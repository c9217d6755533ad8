// The shared components' set-up: parameter lines from the environment, the
// transaction's parameters, owner paths and the script terminator.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>

#include "core/Session.h"

using namespace sqlc;

namespace {

// Checks how the login settings are read from ISC_USER and ISC_PASSWORD and how a new Session
// wires its connection, transaction, query and script executor together. Nothing here connects, so
// no database is needed. The variables belong to the whole process, so EnvironmentGuard saves them
// when constructed and restores them when destroyed, even if an assertion leaves the test early.
// It has to be created before the first setenv or unsetenv.
class EnvironmentGuard {
  public:
    EnvironmentGuard() {
        save("ISC_USER", user_);
        save("ISC_PASSWORD", password_);
    }
    ~EnvironmentGuard() {
        restore("ISC_USER", user_);
        restore("ISC_PASSWORD", password_);
    }

  private:
    struct Saved {
        // Tells a variable that was not set from one set to an empty text, so that restore can
        // remove the first and put the second back.
        bool set = false;
        std::string value;
    };
    static void save(const char* name, Saved& s) {
        if (const char* v = getenv(name)) {
            s.set = true;
            // The text is copied because the pointer from getenv may no longer be valid after a
            // later setenv or unsetenv.
            s.value = v;
        }
    }
    static void restore(const char* name, const Saved& s) {
        if (s.set)
            setenv(name, s.value.c_str(), 1);
        else
            unsetenv(name);
    }
    Saved user_, password_;
};

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ConnectionSettings, EnvironmentOverridesTheDefaults) {
    EnvironmentGuard guard;
    // Both variables are cleared first, or a value from the environment the tests run in would
    // hide the defaults.
    unsetenv("ISC_USER");
    unsetenv("ISC_PASSWORD");
    auto s = core::ConnectionSettings::fromEnvironment();
    EXPECT_EQ(s.userName, "SYSDBA");
    EXPECT_EQ(s.password, "quillbend");

    setenv("ISC_USER", "denetci", 1);
    setenv("ISC_PASSWORD", "", 1);  // empty counts as not set
    s = core::ConnectionSettings::fromEnvironment();
    EXPECT_EQ(s.userName, "denetci");
    EXPECT_EQ(s.password, "quillbend");

    setenv("ISC_PASSWORD", "gizli", 1);
    EXPECT_EQ(core::ConnectionSettings::fromEnvironment().password, "gizli");
}

TEST(Session, ComponentsAreSetUpLikeTheWindowsOwn) {
    core::ConnectionSettings settings;
    settings.userName = "denetci";
    settings.password = "gizli";
    core::Session session(settings);

    db::DbConnection& database = session.connection();
    EXPECT_EQ(database.ownerPath(), "Form1.PasswordDatabase");
    EXPECT_TRUE(hasLine(database.params(), "user_name=denetci"));
    EXPECT_TRUE(hasLine(database.params(), "password=gizli"));
    // No character set: the connection chooses it from the database.
    EXPECT_EQ(database.param("lc_ctype"), "");
    // Just the user name and password lines: a count of 2 also rules out an empty lc_ctype line.
    EXPECT_EQ(database.params().size(), 2u);
    EXPECT_EQ(database.sqlDialect(), 3);
    EXPECT_FALSE(database.connected());
    EXPECT_EQ(database.defaultTransaction(), &session.transaction());

    db::DbTransaction& transaction = session.transaction();
    EXPECT_EQ(transaction.ownerPath(), "Form1.PasswordTransaction");
    EXPECT_EQ(transaction.params(),
              (std::vector<std::string>{"write", "nowait", "rec_version", "read_committed"}));
    EXPECT_EQ(transaction.defaultDatabase(), &database);
    EXPECT_FALSE(transaction.inTransaction());

    EXPECT_EQ(session.selectQuery().ownerPath(), "Form1.FQuery");
    EXPECT_FALSE(session.selectQuery().active());
    EXPECT_EQ(session.scriptExecutor().sqlParser().terminator(), ";");
}

TEST(Session, ShutdownWithoutAConnectionEndsQuietly) {
    // The braces matter: with ConnectionSettings() this line would declare a function instead of
    // creating a session.
    core::Session session(core::ConnectionSettings{});
    EXPECT_NO_THROW(session.shutdown());
    EXPECT_FALSE(session.connection().connected());
}

}  // namespace
