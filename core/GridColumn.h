// The grid's columns as the SQL command creates them from the query's fields:
// the component name, the caption, the editor that shows the values and the
// editor's alignment, and which values an export may pass natively.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Value.h"
#include "db/FieldInfo.h"

namespace sqlc::core {

// The editor a column gets for its field type. Currency goes with a field
// flagged as currency, which the database layer never flags: only a caller
// that builds its own field list gets it.
enum class EditorKind { Mask, CheckBox, Date, Time, Memo, Blob, Currency };

enum class Alignment { Left, Right, Center };

struct GridColumn {
    std::string name;  // component name: view name + field name letters + number
    int fieldIndex = 0;
    db::FieldInfo field;  // caption = field.name
    EditorKind editor = EditorKind::Mask;
    Alignment alignment = Alignment::Left;
    bool visible = true;
};

EditorKind editorKindFor(const db::FieldInfo& field);
// Numbers and currency to the right, check boxes centred, everything else left.
Alignment editorAlignmentFor(const db::FieldInfo& field);
// SMALLINT, INTEGER, BIGINT, NUMERIC/DECIMAL, FLOAT, DOUBLE PRECISION.
bool isNumericField(const db::FieldInfo& field);

// One column per field, in field order. Names are made of viewName and the
// field name kept to A-Z, a-z, 0-9 and "_" ("DBColumn" in front when that is
// empty or starts with a digit), then a number from 1 up while the name is
// taken (isTaken, or by an earlier column of the same call; case ignored).
std::vector<GridColumn> buildGridColumns(const std::vector<db::FieldInfo>& fields,
                                         const std::string& viewName,
                                         const std::function<bool(const std::string&)>& isTaken);

// The value an export in native format writes for a cell: dates, times,
// currency and Booleans as stored, numeric columns natively (integers as
// integers, all others as a double, single precision through its shortest
// decimal form); nullopt where the display text is to be written.
std::optional<common::Value> nativeExportValue(const GridColumn& column,
                                               const common::Value& value);

}  // namespace sqlc::core
