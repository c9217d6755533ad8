// How a grid column of the command core appears to the export: the alignment
// and editor kind it reports, and the value a cell hands over. Shared by every
// front end that presents a result to the export, with or without a window.
#pragma once

#include "common/Value.h"
#include "core/GridColumn.h"
#include "export/GridViewSource.h"

namespace sqlc::core {

exports::GridAlignment gridAlignmentFor(Alignment alignment);

// Numeric columns shown with the text editor report a spin editor, so that
// their values go natively; check boxes, memos and blobs report Other.
exports::GridEditorKind gridEditorKindFor(const GridColumn& column);

// The value the export reads for a cell: the native form where the column
// has one (nativeExportValue), else the stored value.
common::Value gridCellValue(const GridColumn& column, const common::Value& stored);

}  // namespace sqlc::core
