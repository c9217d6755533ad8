// The run of one grid export, in the order the provider's table needs: the
// table is sized once, after the map is complete, and save() comes last.
#include "export/GridExporter.h"

#include <limits>

#include "export/AtomicFile.h"
#include "export/ExportDataError.h"
#include "export/ExportMessages.h"
#include "export/GridExportError.h"

namespace sqlc::exports {

GridExporter::GridExporter(const ExportEnvironment& environment, const std::string& fileName,
                           int kind, GridViewSource& view)
    : environment_(environment), view_(view), kind_(kind), fileName_(fileName) {
    try {
        provider_ = environment.createProvider(kind, fileName);
    } catch (const FileCreateError& e) {
        // A target refused for what it is says why.
        if (e.refusal()) throw;
        throw GridExportError(std::string(messages::kCantCreateOutput));
    }
}

void GridExporter::doExport() {
    if (ExportDelimiters* d = provider_->delimiters()) {
        for (const std::string& text : delimiters) d->addDelimiter(text);
    }
    if (expand) view_.expandAllGroups();
    buildMap();
    provider_->setBaseStyle(environment_.defaultStyle());

    int columnCount = 0;
    int rowCount = 0;
    if (hasVisibleColumns()) {
        columnCount = tableColumnCount();
        const std::optional<int> limit = dataRowLimit();
        if (streamRows) {
            // The rows are counted as they come; the table is as large as the file allows.
            rowCount = provider_->maxRows().value_or(std::numeric_limits<int>::max());
        } else {
            if (limit && view_.rowCount() > *limit) refuseTooManyRows();
            rowCount = countRows();
        }
        // A table without rows or columns is never sized; nothing can be put in it.
        if (columnCount > 0 && rowCount > 0) {
            provider_->setTableSize(columnCount, rowCount, false);
            for (int i = 0; i < columnCount; ++i) provider_->setColWidth(i, tableColumnWidth(i));
            rowCount = exportRows();
        } else {
            rowCount = 0;
        }
    }

    const GridLines lines = view_.gridLines();
    if (lines == GridLines::Both || lines == GridLines::Vertical) {
        const int last = columnCount - 1;
        for (int r = 0; r < rowCount; ++r) {
            std::optional<ExportCellStyle> style = provider_->cellStyle(last, r);
            if (!style) continue;
            ExportCellStyle copy = *style;
            copy.borders[kBorderRight].width = 1;
            const int index = provider_->addStyle(copy);
            provider_->applyStyleIndex(last, r, index);
        }
    }
    provider_->save();
}

std::optional<int> GridExporter::dataRowLimit() const {
    const std::optional<int> rows = provider_->maxRows();
    if (!rows) return std::nullopt;
    return *rows - (view_.headerShown() ? 1 : 0);
}

bool GridExporter::canStreamRows() const {
    return view_.canStreamRows() && provider_->writesRowsInOrder();
}

void GridExporter::refuseTooManyRows() const {
    throw ExportDataError(provider_->tooManyRowsMessage(dataRowLimit().value_or(0)));
}

}  // namespace sqlc::exports
