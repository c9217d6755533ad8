// Alignment, editor kind and cell value of a grid column as the export sees them.
#include "core/GridSourceMapping.h"

namespace sqlc::core {

// Translates a column's alignment and editor into the export's own enums and picks the value a
// cell hands over. The functions keep no state and work only from their arguments, so they can be
// called in any order.
exports::GridAlignment gridAlignmentFor(Alignment alignment) {
    switch (alignment) {
        case Alignment::Right: return exports::GridAlignment::Right;
        case Alignment::Center: return exports::GridAlignment::Center;
        case Alignment::Left: break;
    }
    return exports::GridAlignment::Left;
}

exports::GridEditorKind gridEditorKindFor(const GridColumn& column) {
    switch (column.editor) {
        case EditorKind::Date: return exports::GridEditorKind::Date;
        case EditorKind::Time: return exports::GridEditorKind::Time;
        case EditorKind::Currency: return exports::GridEditorKind::Currency;
        case EditorKind::Mask:
            return isNumericField(column.field) ? exports::GridEditorKind::Spin
                                                : exports::GridEditorKind::Text;
        // Check boxes end up here, whereas exportEditorKind in ResultGrid.cpp reports them as
        // CheckBox.
        default: return exports::GridEditorKind::Other;
    }
}

common::Value gridCellValue(const GridColumn& column, const common::Value& stored) {
    // nullopt only means that the column has no native form, so the stored value goes out
    // unchanged.
    if (auto native = nativeExportValue(column, stored)) return *native;
    return stored;
}

}  // namespace sqlc::core
