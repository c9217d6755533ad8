// Exporting onto a symbolic link through each entry point: the file the link
// names gets the export (keeping its mode), the link stays a link, and no
// temporary file is left beside either of them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "export/ExportTestSupport.h"
#include "export/GridExport.h"
#include "export/writers/StandardProviders.h"

using namespace sqlc::exports;
using namespace sqlc::exporttest;

namespace {

struct EntryPoint {
    std::string ext;
    std::function<void(const std::string&, GridViewSource*)> save;
    std::string startsWith;  // the first bytes of a file the writer made
};

std::vector<std::string> entriesOf(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(ExportThroughLink, EveryEntryPointReplacesTheFileTheLinkNames) {
    const ExportEnvironment env = sqlc::writers::standardExportEnvironment();
    const std::vector<EntryPoint> entries = {
        {"txt",
         [&env](const std::string& f, GridViewSource* g) {
             saveGridAsText(env, f, g, true, true, "", "", "", "txt");
         },
         "ID"},
        {"html",
         [&env](const std::string& f, GridViewSource* g) { saveGridAsHtml(env, f, g, true, true); },
         "<"},
        {"xml",
         [&env](const std::string& f, GridViewSource* g) { saveGridAsXml(env, f, g, true, true); },
         "<?xml"},
        {"xls",
         [&env](const std::string& f, GridViewSource* g) {
             saveGridAsExcel(env, f, g, true, true, true);
         },
         "\xD0\xCF\x11\xE0"},
    };
    for (const EntryPoint& entry : entries) {
        SCOPED_TRACE(entry.ext);
        TempFolder dir;
        FakeGridView grid = FakeGridView::simple({{"ID", 40}, {"AD", 80}}, {{"1", "bir"}});
        std::filesystem::create_directory(dir.path() / "paylasim");
        const std::string real = dir.file("paylasim/rapor." + entry.ext);
        const std::string link = dir.file("rapor." + entry.ext);
        writeFile(real, "OLD");
        ::chmod(real.c_str(), 0604);
        ASSERT_EQ(::symlink(("paylasim/rapor." + entry.ext).c_str(), link.c_str()), 0);

        entry.save(dir.file("rapor"), &grid);

        ASSERT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link), "paylasim/rapor." + entry.ext);
        const std::string written = readFile(real);
        EXPECT_EQ(written.substr(0, entry.startsWith.size()), entry.startsWith);
        struct stat st {};
        ASSERT_EQ(::stat(real.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0604u);
        EXPECT_EQ(entriesOf(dir.path() / "paylasim"),
                  (std::vector<std::string>{"rapor." + entry.ext}));
        // The XML writer's style sheet goes beside the name the user gave.
        std::vector<std::string> top = {"paylasim", "rapor." + entry.ext};
        if (entry.ext == "xml") top.push_back("rapor.xsl");
        EXPECT_EQ(dir.entries(), top);
    }
}
