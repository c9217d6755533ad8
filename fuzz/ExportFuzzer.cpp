// libFuzzer target: a random grid exported through one entry point (the kind
// is SQLC_EXPORT_KIND: 1 Excel, 2 HTML, 3 XML, 4 text). The export may refuse
// the table with its own errors; any other exception, a crash, a hang or a
// sanitizer report is a finding.
#include <cstdint>
#include <string>

#include "export/ExportCellStyle.h"
#include "export/ExportDataError.h"
#include "export/writers/StandardProviders.h"
#include "fuzz/support/FuzzGrid.h"
#include "fuzz/support/WorkFolder.h"

namespace {

std::string setUp() { return sqlc::fuzz::makeWorkFolder("sqlc-fuzz-export") + "/rapor"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string fileName = setUp();
    static const sqlc::exports::ExportEnvironment environment =
        sqlc::writers::standardExportEnvironment();
    sqlc::fuzz::FuzzInput in(data, size);
    sqlc::fuzz::FuzzGrid grid(in);
    try {
        sqlc::fuzz::exportGrid(environment, SQLC_EXPORT_KIND, fileName, grid);
    } catch (const sqlc::exports::ExportDataError&) {
        // The writer refused the table with its own message.
    }
    return 0;
}
