// The entry points: missing grids and views, file names, provider creation
// failures and the grid mode of a data-set bound view.
#include <gtest/gtest.h>

#include "export/AtomicFile.h"
#include "export/ExportDataError.h"
#include "export/ExportFileName.h"
#include "export/ExportRegistry.h"
#include "export/ExportTestSupport.h"
#include "export/GridExport.h"
#include "export/GridExportError.h"
#include "export/RecordingProvider.h"

using namespace sqlc::exports;
using namespace sqlc::exporttest;

namespace {

// Fails the way a writer does when its output file cannot be created. The unnamed environment
// parameter is there only to match the maker signature of ProviderClass.
std::unique_ptr<ExportProvider> refuseFile(const std::string& name, const ExportEnvironment&) {
    throw FileCreateError(EACCES, "Cannot create file \"" + name + "\"");
}
// An error that has nothing to do with file creation, used to show that such errors reach the
// caller unchanged.
std::unique_ptr<ExportProvider> refuseOther(const std::string&, const ExportEnvironment&) {
    throw ExportDataError("other failure");
}

const ProviderClass kRecHtml{kExportHtml, "", &makeProvider<RecordingProvider>};
const ProviderClass kRecXml{kExportXml, "", &makeProvider<RecordingProvider>};
// The two refusing classes are left out of SetUp. ProviderCreationFailures registers them itself,
// while UnregisteredKindIsUnsupported depends on the Excel kind having no class.
const ProviderClass kRefuseFile{kExportText, "", &refuseFile};
const ProviderClass kRefuseOther{kExportExcel, "", &refuseOther};

class GridExport : public ::testing::Test {
  protected:
    // Each test gets a new environment, but the recording outlives it. Clearing it here also
    // resets failOnSave, which would otherwise make later tests fail in save.
    void SetUp() override {
        env_.providers().registerProvider(&kRecHtml);
        env_.providers().registerProvider(&kRecXml);
        recording() = {};
    }
    ExportEnvironment env_;
    FakeGridView grid = FakeGridView::simple({{"ID", 40}}, {{"1"}});
};

// Returns the message of an E thrown by f, or a fixed text when nothing is thrown. Only E and
// types derived from it are caught; an exception of another type escapes and fails the test, so
// the choice of E checks the error type as well.
template <class E>
std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

// A null grid is not an error: the call returns before a provider is made, so neither a file name
// nor a call is recorded.
TEST_F(GridExport, MissingGridDoesNothing) {
    saveGridAsHtml(env_, "/tmp/x", nullptr, true, true);
    EXPECT_TRUE(recording().fileNames.empty());
    EXPECT_TRUE(recording().calls.empty());
}

// The level and the view are turned off one at a time, so each message is tied to its own check.
// The empty file name list proves that both checks run before a provider could touch the output
// file.
TEST_F(GridExport, MissingLevelOrViewFailsBeforeAnyProviderExists) {
    grid.level = false;
    EXPECT_EQ(
        messageOf<GridExportError>([&] { saveGridAsHtml(env_, "/tmp/x", &grid, true, true); }),
        "Active grid level does not exist");
    grid.level = true;
    grid.view = false;
    EXPECT_EQ(messageOf<GridExportError>([&] { saveGridAsXml(env_, "/tmp/x", &grid, true, true); }),
              "Grid view does not exist");
    EXPECT_TRUE(recording().fileNames.empty());
}

TEST_F(GridExport, FileExtensionIsReplacedInTheLastComponent) {
    struct Case {
        std::string name, ext, expected;
    };
    // Only a dot after the last slash starts an extension, so the dot in "arsiv.2024" is kept. A
    // trailing dot counts as an empty extension, a leading dot as the start of one (".gizli"
    // becomes ".html"), and an empty new extension leaves the name alone.
    const std::vector<Case> cases = {
        {"Rapor", "html", "Rapor.html"},
        {"a.b.txt", "html", "a.b.html"},
        {"/tmp/sonuc.txt", "xls", "/tmp/sonuc.xls"},
        {"/tmp/arsiv.2024/rapor", "xls", "/tmp/arsiv.2024/rapor.xls"},
        {"/tmp/arsiv.2024/rapor.", "xml", "/tmp/arsiv.2024/rapor.xml"},
        {"/tmp/.gizli", "html", "/tmp/.html"},
        {"/tmp/keep.me", "", "/tmp/keep.me"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replaceExtension(c.name, c.ext), c.expected) << c.name;
    }
    // The entry points apply the same rule, each with the extension of its own format.
    saveGridAsHtml(env_, "/tmp/arsiv.2024/rapor", &grid, true, true);
    saveGridAsXml(env_, "/tmp/a.b.txt", &grid, true, true);
    EXPECT_EQ(recording().fileNames,
              (std::vector<std::string>{"/tmp/arsiv.2024/rapor.html", "/tmp/a.b.xml"}));
}

TEST_F(GridExport, TurkishFileNamesReachTheProviderAsUtf8) {
    saveGridAsHtml(env_, "/tmp/şirket çalışan.txt", &grid, true, true);      // UTF-8
    // In code page 1254 the letters ş and ı are the bytes FE and FD, which never occur in UTF-8,
    // so the two spellings can be told apart. Both must give the same provider file name.
    saveGridAsHtml(env_, win1254("/tmp/şirket çalışan.txt"), &grid, true, true);  // code page 1254 bytes
    ASSERT_EQ(recording().fileNames.size(), 2u);
    EXPECT_EQ(recording().fileNames[0], "/tmp/şirket çalışan.html");
    EXPECT_EQ(recording().fileNames[1], "/tmp/şirket çalışan.html");
}

TEST_F(GridExport, ProviderCreationFailures) {
    env_.providers().registerProvider(&kRefuseFile);
    env_.providers().registerProvider(&kRefuseOther);
    // A FileCreateError is replaced by a GridExportError with a general message, so the path and
    // the system error code in the original text do not show.
    EXPECT_EQ(messageOf<GridExportError>(
                  [&] { saveGridAsText(env_, "/tmp/x", &grid, true, true, "", "", ""); }),
              "Can't create the export output file");
    EXPECT_EQ(messageOf<ExportDataError>(
                  [&] { saveGridAsExcel(env_, "/tmp/x", &grid, true, true, true); }),
              "other failure");
}

TEST_F(GridExport, UnregisteredKindIsUnsupported) {
    EXPECT_EQ(messageOf<ExportDataError>(
                  [&] { saveGridAsExcel(env_, "/tmp/x", &grid, true, true, true); }),
              "Unsupported export type: 1");
}

// The switch matters only for a data-set bound view. The last recorded change always equals the
// mode the view started with, which is how the restore is checked.
TEST_F(GridExport, GridModeIsSwitchedForTheRunAndRestored) {
    struct Case {
        bool mode, saveAll;
        std::vector<bool> changes;
    };
    // With saveAll the mode is turned off first: true gives {false, true}. Without it a view in
    // grid mode stays there, and only the restoring call is seen: {true}. A view that was not in
    // grid mode gets false twice either way.
    for (const Case& c : {Case{true, true, {false, true}}, Case{true, false, {true}},
                          Case{false, false, {false, false}}, Case{false, true, {false, false}}}) {
        // A copy per case keeps modeChanges from adding up across cases.
        FakeGridView g = grid;
        g.bound = true;
        g.mode = c.mode;
        saveGridAsHtml(env_, "/tmp/x", &g, true, c.saveAll);
        EXPECT_EQ(g.modeChanges, c.changes) << c.mode << c.saveAll;
    }
    FakeGridView unbound = grid;
    unbound.mode = true;
    saveGridAsHtml(env_, "/tmp/x", &unbound, true, true);
    EXPECT_TRUE(unbound.modeChanges.empty());
}

TEST_F(GridExport, FailureRestoresGridModeAndDropsTheProvider) {
    // The recording provider holds a style cache for its file, so an unchanged count after the
    // failure shows that the provider was destroyed and its cache released.
    const int caches = env_.styleCaches().liveCount();
    recording().failOnSave = true;
    FakeGridView g = grid;
    g.bound = true;
    g.mode = true;
    EXPECT_EQ(
        messageOf<std::runtime_error>([&] { saveGridAsHtml(env_, "/tmp/x", &g, true, true); }),
        "save failed");
    EXPECT_EQ(g.modeChanges, (std::vector<bool>{false, true}));
    EXPECT_EQ(env_.styleCaches().liveCount(), caches);
}
