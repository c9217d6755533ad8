// Queries of the system tables and the definitions built from them.
#include "db/SchemaCatalog.h"

#include <algorithm>
#include <map>
#include <set>

#include "common/TextUtil.h"
#include "db/DbConnection.h"
#include "db/DbStatement.h"

namespace sqlc::db {

namespace {

// Words a name may not be written as without quotes (Firebird 3's reserved words).
const std::set<std::string>& reservedWords() {
    // Built on the first call and kept for the whole run. The words are in upper case because
    // quotedName() looks a name up exactly as the catalog stores it.
    static const std::set<std::string> words = {
        "ADD", "ADMIN", "ALL", "ALTER", "AND", "ANY", "AS", "AT", "AVG", "BEGIN", "BETWEEN",
        "BIGINT", "BIT_LENGTH", "BLOB", "BOOLEAN", "BOTH", "BY", "CASE", "CAST", "CHAR",
        "CHAR_LENGTH", "CHARACTER", "CHARACTER_LENGTH", "CHECK", "CLOSE", "COLLATE", "COLUMN",
        "COMMIT", "CONNECT", "CONSTRAINT", "CORR", "COUNT", "COVAR_POP", "COVAR_SAMP", "CREATE",
        "CROSS", "CURRENT", "CURRENT_CONNECTION", "CURRENT_DATE", "CURRENT_ROLE",
        "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_TRANSACTION", "CURRENT_USER", "CURSOR",
        "DATE", "DAY", "DEC", "DECIMAL", "DECLARE", "DEFAULT", "DELETE", "DELETING",
        "DETERMINISTIC", "DISCONNECT", "DISTINCT", "DOUBLE", "DROP", "ELSE", "END", "ESCAPE",
        "EXECUTE", "EXISTS", "EXTERNAL", "EXTRACT", "FALSE", "FETCH", "FILTER", "FLOAT", "FOR",
        "FOREIGN", "FROM", "FULL", "FUNCTION", "GDSCODE", "GLOBAL", "GRANT", "GROUP", "HAVING",
        "HOUR", "IN", "INDEX", "INNER", "INSENSITIVE", "INSERT", "INSERTING", "INT", "INTEGER",
        "INTO", "IS", "JOIN", "LEADING", "LEFT", "LIKE", "LONG", "LOWER", "MAX", "MERGE", "MIN",
        "MINUTE", "MONTH", "NATIONAL", "NATURAL", "NCHAR", "NO", "NOT", "NULL", "NUMERIC",
        "OCTET_LENGTH", "OF", "OFFSET", "ON", "ONLY", "OPEN", "OR", "ORDER", "OUTER", "OVER",
        "PARAMETER", "PLAN", "POSITION", "POST_EVENT", "PRECISION", "PRIMARY", "PROCEDURE",
        "RDB$DB_KEY", "RDB$RECORD_VERSION", "REAL", "RECORD_VERSION", "RECREATE", "RECURSIVE",
        "REFERENCES", "REGR_AVGX", "REGR_AVGY", "REGR_COUNT", "REGR_INTERCEPT", "REGR_R2",
        "REGR_SLOPE", "REGR_SXX", "REGR_SXY", "REGR_SYY", "RELEASE", "RETURN", "RETURNING_VALUES",
        "RETURNS", "REVOKE", "RIGHT", "ROLLBACK", "ROW", "ROW_COUNT", "ROWS", "SAVEPOINT",
        "SCROLL", "SECOND", "SELECT", "SENSITIVE", "SET", "SIMILAR", "SMALLINT", "SOME",
        "SQLCODE", "SQLSTATE", "START", "STDDEV_POP", "STDDEV_SAMP", "SUM", "TABLE", "THEN",
        "TIME", "TIMESTAMP", "TO", "TRAILING", "TRIGGER", "TRIM", "TRUE", "UNION", "UNIQUE",
        "UNKNOWN", "UPDATE", "UPDATING", "UPPER", "USER", "USING", "VALUE", "VALUES", "VAR_POP",
        "VAR_SAMP", "VARCHAR", "VARIABLE", "VARYING", "VIEW", "WHEN", "WHERE", "WHILE", "WITH",
        "YEAR"};
    return words;
}

// Reads a number from a cell of query(), where NULL arrives as empty text. Empty text, text that
// does not start with a number and a value outside the range of int all give the fallback instead
// of raising.
int number(const std::string& text, int fallback = 0) {
    if (text.empty()) return fallback;
    try {
        return std::stoi(text);
    } catch (...) {
        return fallback;
    }
}

std::string trimmed(const std::string& text) { return std::string(common::trim(text)); }


// The columns of RDB$FIELDS F (and its character set CS, collation CO) that
// describe a type; kFieldColumnCount of them, read by FieldDesc.
constexpr const char* kFieldColumns =
    "F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_LENGTH, F.RDB$FIELD_PRECISION, "
    "F.RDB$FIELD_SCALE, F.RDB$CHARACTER_LENGTH, TRIM(CS.RDB$CHARACTER_SET_NAME), "
    "F.RDB$COMPUTED_SOURCE, F.RDB$DEFAULT_SOURCE, COALESCE(F.RDB$NULL_FLAG, 0), "
    "F.RDB$VALIDATION_SOURCE, TRIM(CO.RDB$COLLATION_NAME)";
constexpr std::size_t kFieldColumnCount = 12;
// The joins kFieldColumns needs; `collationOf` is the expression of the
// collation's number (a column may choose its own).
std::string fieldJoins(const std::string& collationOf) {
    // Left joins keep fields that have no character set, such as numbers, in the result. Collation
    // number 0 is excluded, so the character set's default collation comes back as empty text and
    // no COLLATE clause is written for it.
    return " LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID"
           " LEFT JOIN RDB$COLLATIONS CO ON CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID"
           " AND CO.RDB$COLLATION_ID = " +
           collationOf + " AND CO.RDB$COLLATION_ID <> 0";
}

// One RDB$FIELDS row in typed form. The scale is kept as stored, that is negative for decimals: -2
// means two digits after the point.
struct FieldDesc {
    int type = 0, subType = 0, length = 0, precision = 0, scale = 0, characters = 0;
    std::string charset, computed, defaultSource, validation, collation;
    bool notNull = false;

    // `at` is the index in the row where the kFieldColumns block starts: 7 in columnRows(), 9 in
    // parameterRows(), 1 in the domain list of read() and 0 in domainDefinition(). The offsets
    // follow the order of the names in kFieldColumns, so a change there has to be repeated here.
    FieldDesc(const std::vector<std::string>& row, std::size_t at)
        : type(number(row[at])),
          subType(number(row[at + 1])),
          length(number(row[at + 2])),
          precision(number(row[at + 3])),
          scale(number(row[at + 4])),
          characters(number(row[at + 5])),
          charset(row[at + 6]),
          computed(trimmed(row[at + 7])),
          defaultSource(trimmed(row[at + 8])),
          validation(trimmed(row[at + 10])),
          collation(row[at + 11]),
          notNull(number(row[at + 9]) != 0) {}

    // Tells which types can carry a character set and collation: the three string types, and blobs
    // only with sub type 1, which typeText() writes as TEXT.
    bool isText() const {
        return type == 14 || type == 37 || type == 40 || (type == 261 && subType == 1);
    }

    // The type as a definition writes it, without character set.
    std::string typeText() const {
        // Integer storage is a plain integer only when both sub type and scale are 0; the empty
        // result tells the caller to use the integer's own name. Otherwise sub type 2, precision
        // 10 and scale -2 give "DECIMAL(10,2)", and with no stored precision the caller's default
        // is used, as in "NUMERIC(9,2)" for type 8.
        const auto exact = [this](int defaultPrecision) {
            if (subType == 0 && scale == 0) return std::string();
            const int p = precision > 0 ? precision : defaultPrecision;
            return std::string(subType == 2 ? "DECIMAL(" : "NUMERIC(") + std::to_string(p) + "," +
                   std::to_string(-scale) + ")";
        };
        std::string text;
        switch (type) {
            case 7:
                text = exact(4);
                return text.empty() ? "SMALLINT" : text;
            case 8:
                text = exact(9);
                return text.empty() ? "INTEGER" : text;
            case 16:
                text = exact(18);
                return text.empty() ? "BIGINT" : text;
            case 10:
                return "FLOAT";
            case 27:
                // Dialect 1 keeps NUMERIC(15,2) as a double with a scale.
                return scale < 0 ? "NUMERIC(15," + std::to_string(-scale) + ")" : "DOUBLE PRECISION";
            case 12:
                return "DATE";
            case 13:
                return "TIME";
            case 35:
                return "TIMESTAMP";
            case 23:
                return "BOOLEAN";
            case 14:
            case 37:
            case 40: {
                // The length in characters is preferred, because the field length counts bytes: a
                // VARCHAR(10) in a character set of four bytes per character has a field length of
                // 40. The byte length serves only when no character count is stored.
                const int n = characters > 0 ? characters : length;
                const char* name = type == 14 ? "CHAR(" : type == 37 ? "VARCHAR(" : "CSTRING(";
                return name + std::to_string(n) + ")";
            }
            case 261:
                if (subType == 0) return "BLOB SUB_TYPE BINARY";
                if (subType == 1) return "BLOB SUB_TYPE TEXT";
                return "BLOB SUB_TYPE " + std::to_string(subType);
            default:
                return "UNKNOWN(" + std::to_string(type) + ")";
        }
    }
};

// "BEFORE INSERT OR UPDATE", "ON CONNECT" from a trigger's type.
std::string triggerEvent(int64_t type) {
    // Database triggers carry the 0x2000 bit and the event number in the rest: 8192 is "ON
    // CONNECT" and 8194 is "ON TRANSACTION START". They must be told apart first, since the
    // decoding of table triggers below would misread them.
    if (type & 0x2000) {
        static const char* kDatabase[] = {"ON CONNECT", "ON DISCONNECT", "ON TRANSACTION START",
                                          "ON TRANSACTION COMMIT", "ON TRANSACTION ROLLBACK"};
        const int64_t which = type & ~int64_t{0x2000};
        return which >= 0 && which < 5 ? kDatabase[which] : "ON ?";
    }
    if (type & 0x4000) return (type & 1) ? "AFTER ANY DDL STATEMENT" : "BEFORE ANY DDL STATEMENT";
    static const char* kActions[] = {"", "INSERT", "UPDATE", "DELETE"};
    // Table triggers are decoded from type + 1: its lowest bit tells AFTER from BEFORE, and each
    // following pair of bits names an action. For type 17 the sum is 18, binary 10010: the low bit
    // 0 gives BEFORE, the next pair 01 INSERT and the pair after it 10 UPDATE, so the text is
    // "BEFORE INSERT OR UPDATE".
    std::string text = ((type + 1) & 1) ? "AFTER " : "BEFORE ";
    for (int slot = 0; slot < 3; ++slot) {
        const int64_t action = ((type + 1) >> (1 + 2 * slot)) & 3;
        // Actions fill the slots from the lowest up, so the first empty slot ends the list.
        if (action == 0) break;
        if (slot > 0) text += " OR ";
        text += kActions[action];
    }
    return text;
}

// Quotes each name on its own, so names that need no quotes stay bare in a mixed list: ID and
// Order Date give `ID, "Order Date"`.
std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + quotedName(n);
    return out;
}

// The server creates a field named "RDB$" plus a number for each column declared with a plain
// type. Such a name means nothing in a definition, so callers write the type out instead.
bool isUserDomain(const std::string& source) { return source.rfind("RDB$", 0) != 0; }

// A column or parameter as its definition writes it: its type (or domain)
// with character set, default, NOT NULL and collation.
std::string columnText(const SchemaColumn& c, const std::string& defaultCharset) {
    std::string text = quotedName(c.name) + " ";
    // A computed column takes its type from the expression, so type, default and the other clauses
    // are left out. The source is appended as stored, without adding parentheses.
    if (!c.computedSource.empty()) return text + "COMPUTED BY " + c.computedSource;
    if (!c.domain.empty()) {
        text += c.type;
    } else {
        text += c.type;
        // The character set is written only when it differs from the database default read by
        // begin(). It has to follow the type directly, before default, NOT NULL and COLLATE, as
        // the SQL grammar orders them.
        if (!c.charset.empty() && c.charset != defaultCharset) text += " CHARACTER SET " + c.charset;
    }
    if (!c.defaultSource.empty()) text += " " + c.defaultSource;
    if (c.notNull) text += " NOT NULL";
    if (!c.collation.empty()) text += " COLLATE " + c.collation;
    return text;
}

}  // namespace

const std::vector<SchemaObject>& Schema::of(SchemaKind kind) const {
    switch (kind) {
        case SchemaKind::Table:
            return tables;
        case SchemaKind::View:
            return views;
        case SchemaKind::Procedure:
            return procedures;
        case SchemaKind::Trigger:
            return triggers;
        case SchemaKind::Generator:
            return generators;
        case SchemaKind::Domain:
            return domains;
    }
    // Reached only by a value that none of the cases names; it keeps the function returning a
    // valid reference.
    return tables;
}

// Leaves a name bare only when the server would read it back unchanged: it starts with A to Z,
// continues with capitals, digits, "_" or "$", and is not reserved. Unquoted names are folded to
// upper case, so "Customer" must keep its quotes, and so must ORDER as a reserved word. An empty
// name gives a pair of quotes.
std::string quotedName(const std::string& name) {
    bool plain = !name.empty() && name[0] >= 'A' && name[0] <= 'Z';
    for (char c : name)
        plain = plain && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$');
    if (plain && !reservedWords().count(name)) return name;
    std::string quoted = "\"";
    // A quote inside the name is doubled, as SQL requires: a"b becomes "a""b".
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Keeps a reference to the connection, which therefore has to outlive the catalog's use. The
// catalog has a transaction of its own, so reading the schema neither commits nor rolls back work
// done in another one.
SchemaCatalog::SchemaCatalog(DbConnection& connection)
    : connection_(connection), transaction_("Schema.Transaction") {
    transaction_.setDefaultDatabase(&connection_);
    // These words are only stored here; start() turns them into the parameter block each time
    // begin() needs a new transaction. With read committed, each query sees what others have
    // committed by then.
    transaction_.params() = {"read", "nowait", "rec_version", "read_committed"};
}

SchemaCatalog::~SchemaCatalog() = default;

// Must run before the definition builders, which need both the active transaction and
// defaultCharset_. The character set is read again at each call, and a database that names none
// counts as "NONE", so columnText() always has something to compare with.
void SchemaCatalog::begin() {
    if (!transaction_.inTransaction()) transaction_.start();
    const Rows rows = query("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE");
    defaultCharset_ = rows.empty() || rows[0][0].empty() ? "NONE" : rows[0][0];
}

void SchemaCatalog::end() {
    if (transaction_.inTransaction()) transaction_.commit();
}

// Runs one statement in the catalog's transaction and returns the complete result as text, one
// string per column. The cursor is closed before returning, so callers may run further queries
// while looping over the rows. Raises when prepare() finds the transaction inactive, hence the
// need for begin().
SchemaCatalog::Rows SchemaCatalog::query(const std::string& sql,
                                         const std::vector<std::string>& params) {
    DbStatement statement("Schema.Query");
    statement.setDatabase(&connection_);
    statement.setTransaction(&transaction_);
    statement.setSql(sql);
    // Parameters belong to the prepared statement, so it is prepared before values are set. They
    // are matched to the "?" markers by position, and each marker needs a value or execute()
    // refuses to run.
    statement.prepare();
    for (std::size_t i = 0; i < params.size(); ++i)
        statement.setParam(static_cast<int>(i), common::Value(params[i]));
    statement.execute();
    ++statementsRun_;
    Rows rows;
    std::vector<common::Value> row;
    while (statement.open() && statement.fetch(row)) {
        std::vector<std::string> texts;
        texts.reserve(row.size());
        for (const common::Value& v : row) {
            switch (v.kind()) {
                case common::Value::Kind::Text8:
                    texts.push_back(v.asText8());
                    break;
                case common::Value::Kind::Int32:
                    texts.push_back(std::to_string(v.asInt32()));
                    break;
                case common::Value::Kind::Int64:
                    texts.push_back(std::to_string(v.asInt64()));
                    break;
                default:
                    // NULL and the kinds not listed above become empty text. Callers therefore
                    // cannot tell NULL from an empty string, and test with empty() where a column
                    // may be NULL.
                    texts.emplace_back();
                    break;
            }
        }
        rows.push_back(std::move(texts));
    }
    statement.close();
    return rows;
}

std::vector<std::pair<std::string, SchemaColumn>> SchemaCatalog::columnRows(
    const std::string& relation) {
    // Seven columns of the relation's own come first, at indexes 0 to 6, followed by the
    // kFieldColumns block at 7. Adding a column in front means moving the start given to FieldDesc
    // below.
    std::string sql =
        std::string("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), "
                    "TRIM(RF.RDB$FIELD_SOURCE), COALESCE(RF.RDB$NULL_FLAG, 0), "
                    "RF.RDB$DEFAULT_SOURCE, RF.RDB$IDENTITY_TYPE, RF.RDB$COLLATION_ID, ") +
        kFieldColumns +
        " FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = "
        "RF.RDB$RELATION_NAME JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE" +
        fieldJoins("COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID)") +
        " WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0";
    // An empty name reads the columns of all user tables and views in one query, which is how
    // read() avoids a query per table. With a name, the single "?" receives it.
    if (!relation.empty()) sql += " AND RF.RDB$RELATION_NAME = ?";
    sql += " ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION";
    std::vector<std::pair<std::string, SchemaColumn>> columns;
    for (const auto& r : query(sql, relation.empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{relation})) {
        const FieldDesc f(r, 7);
        SchemaColumn c;
        c.name = r[1];
        // A column of a named domain shows the domain as its type; one declared directly gets its
        // type spelled out from the field's attributes.
        c.domain = isUserDomain(r[2]) ? r[2] : std::string();
        c.type = c.domain.empty() ? f.typeText() : quotedName(c.domain);
        // Takes the column's own flag and not the domain's f.notNull, because a NOT NULL of the
        // domain already comes with the domain.
        c.notNull = r[3] == "1";
        c.defaultSource = trimmed(r[4]);
        // The column's own default comes first. The field's default is used only without a named
        // domain, since a domain brings its default along and repeating it would turn it into a
        // setting of the column.
        if (c.domain.empty() && c.defaultSource.empty()) c.defaultSource = f.defaultSource;
        // The identity clause becomes part of the type text, so columnText() writes it right after
        // the type. An empty value is a NULL and means the column is no identity column.
        if (!r[5].empty())
            c.type += r[5] == "0" ? " GENERATED ALWAYS AS IDENTITY" : " GENERATED BY DEFAULT AS IDENTITY";
        c.computedSource = f.computed;
        if (f.isText()) c.charset = f.charset;
        // A column of a domain names a collation only when it chose one.
        if (c.domain.empty() || !r[6].empty()) c.collation = f.collation;
        columns.emplace_back(r[0], std::move(c));
    }
    return columns;
}

std::vector<std::pair<std::string, SchemaColumn>> SchemaCatalog::parameterRows(
    const std::string& procedure) {
    // Nine columns of the parameter's own precede the kFieldColumns block, so FieldDesc starts at
    // 9. Procedures inside packages are left out of both the join and the filter. Sorting by
    // parameter type before number keeps inputs and outputs in separate groups, each in declared
    // order.
    std::string sql =
        std::string("SELECT TRIM(PP.RDB$PROCEDURE_NAME), TRIM(PP.RDB$PARAMETER_NAME), "
                    "PP.RDB$PARAMETER_TYPE, TRIM(PP.RDB$FIELD_SOURCE), COALESCE(PP.RDB$NULL_FLAG, "
                    "0), PP.RDB$DEFAULT_SOURCE, COALESCE(PP.RDB$PARAMETER_MECHANISM, 0), "
                    "TRIM(PP.RDB$RELATION_NAME), TRIM(PP.RDB$FIELD_NAME), ") +
        kFieldColumns +
        " FROM RDB$PROCEDURE_PARAMETERS PP JOIN RDB$PROCEDURES P ON P.RDB$PROCEDURE_NAME = "
        "PP.RDB$PROCEDURE_NAME AND P.RDB$PACKAGE_NAME IS NULL JOIN RDB$FIELDS F ON "
        "F.RDB$FIELD_NAME = PP.RDB$FIELD_SOURCE" +
        fieldJoins("COALESCE(PP.RDB$COLLATION_ID, F.RDB$COLLATION_ID)") +
        " WHERE PP.RDB$PACKAGE_NAME IS NULL AND COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0";
    if (!procedure.empty()) sql += " AND PP.RDB$PROCEDURE_NAME = ?";
    sql += " ORDER BY PP.RDB$PROCEDURE_NAME, PP.RDB$PARAMETER_TYPE, PP.RDB$PARAMETER_NUMBER";
    std::vector<std::pair<std::string, SchemaColumn>> parameters;
    for (const auto& r : query(sql, procedure.empty() ? std::vector<std::string>{}
                                                      : std::vector<std::string>{procedure})) {
        const FieldDesc f(r, 9);
        SchemaColumn c;
        c.name = r[1];
        c.output = r[2] == "1";
        // A mechanism of 1 marks a parameter declared with TYPE OF, which takes over only the
        // type. With a relation name it refers to a column, giving "TYPE OF COLUMN T.C"; without
        // one it refers to a domain, giving "TYPE OF D".
        const bool typeOf = r[6] == "1";
        c.domain = isUserDomain(r[3]) ? r[3] : std::string();
        if (typeOf && !r[7].empty())
            c.type = "TYPE OF COLUMN " + quotedName(r[7]) + "." + quotedName(r[8]);
        else if (!c.domain.empty())
            c.type = (typeOf ? "TYPE OF " : "") + quotedName(c.domain);
        else
            c.type = f.typeText();
        c.notNull = r[4] == "1";
        c.defaultSource = trimmed(r[5]);
        // Only a type that is spelled out gets its own character set and collation; a domain or a
        // TYPE OF reference brings them along, and columnText() would otherwise write them a
        // second time.
        if (f.isText() && c.domain.empty() && !typeOf) {
            c.charset = f.charset;
            c.collation = f.collation;
        }
        parameters.emplace_back(r[0], std::move(c));
    }
    return parameters;
}

// Fills the lists with one query per kind of object, plus one for all columns and one for all
// parameters, so the number of queries does not grow with the schema. On an exception the
// transaction is rolled back and nothing is returned.
Schema SchemaCatalog::read(const std::function<void()>& betweenQueries) {
    // The callback runs before begin() and before each later query of the list, when no cursor is
    // open. An exception it throws ends the reading through the catch block below, which lets a
    // caller stop between two queries.
    const auto step = [&] {
        if (betweenQueries) betweenQueries();
    };
    Schema schema;
    try {
        step();
        begin();
        step();
        for (const auto& r : query(
                 "SELECT TRIM(RDB$RELATION_NAME), IIF(RDB$VIEW_BLR IS NULL, 0, 1) FROM "
                 "RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1")) {
            // A relation with compiled view code is a view, anything else a table; external and
            // temporary tables are thus listed as tables.
            const bool view = r[1] == "1";
            (view ? schema.views : schema.tables)
                .push_back({view ? SchemaKind::View : SchemaKind::Table, r[0], {}, {}, {}});
        }
        // Holds pointers into the vectors, so it may be filled only once both lists are complete:
        // another push_back could move the elements and leave the pointers dangling.
        std::map<std::string, SchemaObject*> byName;
        for (auto* list : {&schema.tables, &schema.views})
            for (SchemaObject& o : *list) byName[o.name] = &o;
        step();
        // Each column goes to its relation by name, in the position order of the query. Because
        // the transaction is read committed, a table committed after the first query can show up
        // here without an entry in the map; its columns are skipped.
        for (auto& [relation, column] : columnRows({}))
            if (auto it = byName.find(relation); it != byName.end())
                it->second->columns.push_back(std::move(column));
        step();
        for (const auto& r : query("SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE "
                                   "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS "
                                   "NULL ORDER BY 1"))
            schema.procedures.push_back({SchemaKind::Procedure, r[0], {}, {}, {}});
        // Emptied so that parameters are matched against procedures only. The procedure list is
        // complete at this point, so the new pointers stay valid as well.
        byName.clear();
        for (SchemaObject& o : schema.procedures) byName[o.name] = &o;
        step();
        for (auto& [procedure, parameter] : parameterRows({}))
            if (auto it = byName.find(procedure); it != byName.end())
                it->second->columns.push_back(std::move(parameter));
        step();
        // The triggers with which the server enforces CHECK constraints are left out, as nobody
        // declared them as triggers; tableDefinition() shows them as constraints.
        for (const auto& r : query(
                 "SELECT TRIM(T.RDB$TRIGGER_NAME), TRIM(T.RDB$RELATION_NAME), T.RDB$TRIGGER_TYPE "
                 "FROM RDB$TRIGGERS T WHERE COALESCE(T.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS "
                 "(SELECT 1 FROM RDB$CHECK_CONSTRAINTS C WHERE C.RDB$TRIGGER_NAME = "
                 "T.RDB$TRIGGER_NAME) ORDER BY 1"))
            schema.triggers.push_back(
                {SchemaKind::Trigger, r[0], {}, r[1], triggerEvent(number(r[2]))});
        step();
        for (const auto& r : query("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE "
                                   "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"))
            schema.generators.push_back({SchemaKind::Generator, r[0], {}, {}, {}});
        step();
        // The fields the server created for directly typed columns have names starting with "RDB$"
        // and are filtered out, leaving the declared domains. The type block starts at 1, after
        // the name.
        for (const auto& r : query(std::string("SELECT TRIM(F.RDB$FIELD_NAME), ") + kFieldColumns +
                                   " FROM RDB$FIELDS F" + fieldJoins("F.RDB$COLLATION_ID") +
                                   " WHERE COALESCE(F.RDB$SYSTEM_FLAG, 0) = 0 AND "
                                   "F.RDB$FIELD_NAME NOT STARTING WITH 'RDB$' ORDER BY 1"))
            schema.domains.push_back({SchemaKind::Domain, r[0], {}, {}, FieldDesc(r, 1).typeText()});
        end();
    } catch (...) {
        // Rolls back when begin() got as far as starting the transaction and does nothing
        // otherwise, so the next call can start again.
        transaction_.setActive(false);
        throw;
    }
    return schema;
}

// Returns the statements in the order they have to be run, without terminators. An object that
// does not exist gives an empty list and not an error.
std::vector<std::string> SchemaCatalog::definition(SchemaKind kind, const std::string& name) {
    std::vector<std::string> statements;
    try {
        begin();
        switch (kind) {
            case SchemaKind::Table:
                statements = tableDefinition(name);
                break;
            case SchemaKind::View:
                statements = viewDefinition(name);
                break;
            case SchemaKind::Procedure:
                statements = procedureDefinition(name);
                break;
            case SchemaKind::Trigger:
                statements = triggerDefinition(name);
                break;
            case SchemaKind::Generator:
                statements = generatorDefinition(name);
                break;
            case SchemaKind::Domain:
                statements = domainDefinition(name);
                break;
        }
        end();
    } catch (...) {
        transaction_.setActive(false);
        throw;
    }
    return statements;
}

std::string SchemaCatalog::definitionScript(SchemaKind kind, const std::string& name) {
    const std::vector<std::string> statements = definition(kind, name);
    // The source of procedures and triggers contains semicolons, which would end the statement
    // early in a script. For these the terminator is switched to "^" around the statement and back
    // to ";" after it; other kinds just get ";".
    const bool body = kind == SchemaKind::Procedure || kind == SchemaKind::Trigger;
    std::string script;
    for (const std::string& s : statements) {
        if (!script.empty()) script += "\n";
        script += body ? "SET TERM ^ ;\n" + s + "^\nSET TERM ; ^\n" : s + ";\n";
    }
    return script;
}

// Gives the columns in key order, which for a constraint or index can differ from the order in the
// table. An index on an expression has no segments and yields an empty list.
std::vector<std::string> SchemaCatalog::indexColumns(const std::string& index) {
    std::vector<std::string> names;
    for (const auto& r : query("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE "
                               "RDB$INDEX_NAME = ? ORDER BY RDB$FIELD_POSITION",
                               {index}))
        names.push_back(r[0]);
    return names;
}

std::vector<std::string> SchemaCatalog::tableDefinition(const std::string& name) {
    const Rows table = query(
        "SELECT COALESCE(RDB$RELATION_TYPE, 0), TRIM(RDB$EXTERNAL_FILE) FROM RDB$RELATIONS WHERE "
        "RDB$RELATION_NAME = ? AND RDB$VIEW_BLR IS NULL",
        {name});
    // The query accepts only relations without view code, so the name of a view ends here too.
    if (table.empty()) return {};
    const int type = number(table[0][0]);
    const std::string table_q = quotedName(name);
    std::vector<std::string> lines;
    for (const auto& [relation, column] : columnRows(name))
        lines.push_back("    " + columnText(column, defaultCharset_));
    // Collects the statements that follow CREATE TABLE: foreign keys first, then checks, then the
    // remaining indexes.
    std::vector<std::string> after;
    // Primary key and unique constraints inside, foreign keys after every
    // table they may refer to exists.
    const Rows constraints = query(
        "SELECT TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$CONSTRAINT_TYPE), "
        "TRIM(RC.RDB$INDEX_NAME), COALESCE(I.RDB$INDEX_TYPE, 0), TRIM(REF.RDB$CONST_NAME_UQ), "
        "TRIM(REF.RDB$UPDATE_RULE), TRIM(REF.RDB$DELETE_RULE) FROM RDB$RELATION_CONSTRAINTS RC "
        "LEFT JOIN RDB$INDICES I ON I.RDB$INDEX_NAME = RC.RDB$INDEX_NAME LEFT JOIN "
        "RDB$REF_CONSTRAINTS REF ON REF.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME WHERE "
        "RC.RDB$RELATION_NAME = ? AND RC.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', "
        "'FOREIGN KEY') ORDER BY IIF(RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY', 0, "
        "IIF(RC.RDB$CONSTRAINT_TYPE = 'UNIQUE', 1, 2)), 1",
        {name});
    for (const auto& c : constraints) {
        const std::string& constraint = c[0];
        const std::string& kind = c[1];
        const std::string& index = c[2];
        // The server names unnamed constraints "INTEG_" plus a number. Such a name is left out so
        // that the target database can choose its own: INTEG_5 on ID becomes "PRIMARY KEY (ID)",
        // while PK_T becomes "CONSTRAINT PK_T PRIMARY KEY (ID)".
        std::string text = constraint.rfind("INTEG_", 0) == 0
                               ? std::string()
                               : "CONSTRAINT " + quotedName(constraint) + " ";
        text += kind + " (" + joinNames(indexColumns(index)) + ")";
        if (kind == "FOREIGN KEY") {
            // c[4] names the primary key or unique constraint referred to, not a table, so a
            // second lookup finds the table and index behind it. The index then gives the
            // referenced columns in the order that pairs them with the key's own.
            const Rows target = query(
                "SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$INDEX_NAME) FROM "
                "RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = ?",
                {c[4]});
            if (!target.empty())
                text += " REFERENCES " + quotedName(target[0][0]) + " (" +
                        joinNames(indexColumns(target[0][1])) + ")";
            // RESTRICT is what the catalog holds when no rule was declared, so it is not written
            // out. Other rules, such as CASCADE or SET NULL, are copied as they are.
            if (!c[5].empty() && c[5] != "RESTRICT") text += " ON UPDATE " + c[5];
            if (!c[6].empty() && c[6] != "RESTRICT") text += " ON DELETE " + c[6];
        }
        // An index named by the user (or descending) is kept.
        if (index != constraint && index.rfind("RDB$", 0) != 0)
            text += std::string(" USING ") + (c[3] == "1" ? "DESCENDING " : "") + "INDEX " +
                    quotedName(index);
        else if (c[3] == "1")
            text += " USING DESCENDING INDEX " + quotedName(index);
        if (kind == "FOREIGN KEY")
            after.push_back("ALTER TABLE " + table_q + " ADD " + text);
        else
            lines.push_back("    " + text);
    }
    // A CHECK constraint is enforced by more than one trigger with the same source. Picking
    // trigger type 1, BEFORE INSERT, gives one row per constraint. The stored source is appended
    // directly after ADD, so it supplies the word CHECK itself.
    for (const auto& c : query(
             "SELECT TRIM(RC.RDB$CONSTRAINT_NAME), T.RDB$TRIGGER_SOURCE FROM "
             "RDB$RELATION_CONSTRAINTS RC JOIN RDB$CHECK_CONSTRAINTS CC ON CC.RDB$CONSTRAINT_NAME "
             "= RC.RDB$CONSTRAINT_NAME JOIN RDB$TRIGGERS T ON T.RDB$TRIGGER_NAME = "
             "CC.RDB$TRIGGER_NAME WHERE RC.RDB$RELATION_NAME = ? AND RC.RDB$CONSTRAINT_TYPE = "
             "'CHECK' AND T.RDB$TRIGGER_TYPE = 1 ORDER BY 1",
             {name}))
        after.push_back("ALTER TABLE " + table_q + " ADD " +
                        (c[0].rfind("INTEG_", 0) == 0 ? std::string()
                                                      : "CONSTRAINT " + quotedName(c[0]) + " ") +
                        trimmed(c[1]));
    // Indexes behind primary key, unique and foreign key constraints are excluded, because the
    // constraint creates them; listing them here would create them twice.
    for (const auto& i : query(
             "SELECT TRIM(I.RDB$INDEX_NAME), COALESCE(I.RDB$UNIQUE_FLAG, 0), "
             "COALESCE(I.RDB$INDEX_TYPE, 0), I.RDB$EXPRESSION_SOURCE, "
             "COALESCE(I.RDB$INDEX_INACTIVE, 0) FROM RDB$INDICES I WHERE I.RDB$RELATION_NAME = ? "
             "AND COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS (SELECT 1 FROM "
             "RDB$RELATION_CONSTRAINTS RC WHERE RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME) ORDER BY 1",
             {name})) {
        std::string text = "CREATE ";
        if (i[1] == "1") text += "UNIQUE ";
        if (i[2] == "1") text += "DESCENDING ";
        text += "INDEX " + quotedName(i[0]) + " ON " + table_q;
        // An index has either an expression or a list of columns. The segments are looked up only
        // when there is no expression.
        const std::string expression = trimmed(i[3]);
        text += expression.empty() ? " (" + joinNames(indexColumns(i[0])) + ")"
                                   : " COMPUTED BY " + expression;
        after.push_back(text);
        // CREATE INDEX makes an active index, so an inactive one needs this second statement,
        // placed right after the one that creates it.
        if (i[4] == "1") after.push_back("ALTER INDEX " + quotedName(i[0]) + " INACTIVE");
    }
    // Relation types 4 and 5 are both global temporary tables; they differ in the ON COMMIT clause
    // added after the closing bracket, where 4 preserves the rows and 5 deletes them.
    std::string create = type == 4 || type == 5 ? "CREATE GLOBAL TEMPORARY TABLE " : "CREATE TABLE ";
    create += table_q;
    if (!table[0][1].empty()) create += " EXTERNAL FILE '" + table[0][1] + "'";
    create += " (\n";
    // Columns and inner constraints share one list, so the comma depends only on the position:
    // each line but the last gets one.
    for (std::size_t i = 0; i < lines.size(); ++i)
        create += lines[i] + (i + 1 < lines.size() ? ",\n" : "\n");
    create += ")";
    if (type == 4) create += " ON COMMIT PRESERVE ROWS";
    if (type == 5) create += " ON COMMIT DELETE ROWS";
    std::vector<std::string> statements{create};
    statements.insert(statements.end(), after.begin(), after.end());
    return statements;
}

std::vector<std::string> SchemaCatalog::viewDefinition(const std::string& name) {
    const Rows view = query(
        "SELECT RDB$VIEW_SOURCE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ? AND RDB$VIEW_BLR "
        "IS NOT NULL",
        {name});
    if (view.empty()) return {};
    std::vector<std::string> columns;
    // The column list is always written out, since a view may rename columns or contain
    // expressions that have no name of their own.
    for (const auto& [relation, column] : columnRows(name)) columns.push_back(column.name);
    return {"CREATE VIEW " + quotedName(name) + " (" + joinNames(columns) + ") AS\n" +
            trimmed(view[0][0])};
}

std::vector<std::string> SchemaCatalog::procedureDefinition(const std::string& name) {
    const Rows procedure = query(
        "SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = ? AND "
        "RDB$PACKAGE_NAME IS NULL",
        {name});
    if (procedure.empty()) return {};
    std::vector<std::string> inputs, outputs;
    // parameterRows() delivers inputs and outputs in one list; the output flag splits them while
    // their declared order is kept.
    for (const auto& [owner, parameter] : parameterRows(name))
        (parameter.output ? outputs : inputs).push_back(columnText(parameter, defaultCharset_));
    // Puts each item on a line of its own, with commas between items and no line break after the
    // last, so the closing bracket follows it directly.
    const auto list = [](const std::vector<std::string>& items) {
        std::string text;
        for (std::size_t i = 0; i < items.size(); ++i)
            text += "    " + items[i] + (i + 1 < items.size() ? ",\n" : "");
        return text;
    };
    std::string text = "CREATE PROCEDURE " + quotedName(name);
    if (!inputs.empty()) text += " (\n" + list(inputs) + ")";
    if (!outputs.empty()) text += "\nRETURNS (\n" + list(outputs) + ")";
    // The stored source begins after the word AS, so the word is added here. Without inputs or
    // outputs the bracketed lists are missing and AS follows the name.
    text += "\nAS\n" + trimmed(procedure[0][0]);
    return {text};
}

std::vector<std::string> SchemaCatalog::triggerDefinition(const std::string& name) {
    const Rows trigger = query(
        "SELECT TRIM(RDB$RELATION_NAME), RDB$TRIGGER_TYPE, COALESCE(RDB$TRIGGER_SEQUENCE, 0), "
        "COALESCE(RDB$TRIGGER_INACTIVE, 0), RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE "
        "RDB$TRIGGER_NAME = ?",
        {name});
    if (trigger.empty()) return {};
    const auto& t = trigger[0];
    std::string text = "CREATE TRIGGER " + quotedName(name);
    // Database and DDL triggers belong to no relation, so the name is empty and the FOR clause is
    // dropped.
    if (!t[0].empty()) text += " FOR " + quotedName(t[0]);
    // For an active trigger of type 1 at position 0 the line reads "ACTIVE BEFORE INSERT POSITION
    // 0". Unlike in procedureDefinition(), no AS is added: the stored source has to bring it.
    text += std::string("\n") + (t[3] == "1" ? "INACTIVE " : "ACTIVE ") + triggerEvent(number(t[1])) +
            " POSITION " + t[2] + "\n" + trimmed(t[4]);
    return {text};
}

std::vector<std::string> SchemaCatalog::generatorDefinition(const std::string& name) {
    const Rows generator = query(
        "SELECT COALESCE(RDB$GENERATOR_INCREMENT, 1) FROM RDB$GENERATORS WHERE "
        "RDB$GENERATOR_NAME = ?",
        {name});
    if (generator.empty()) return {};
    const std::string quoted = quotedName(name);
    // GEN_ID with a step of 0 reads the current value without advancing the sequence. The name is
    // an identifier and cannot be sent as a parameter, so its quoted form is put into the text.
    const Rows value = query("SELECT GEN_ID(" + quoted + ", 0) FROM RDB$DATABASE");
    std::vector<std::string> statements{"CREATE SEQUENCE " + quoted};
    // An increment of 1 is the default and needs no statement. A sequence S with increment 5 and
    // value 40 gives CREATE SEQUENCE S, then INCREMENT BY 5, then RESTART WITH 40.
    if (generator[0][0] != "1")
        statements.push_back("ALTER SEQUENCE " + quoted + " INCREMENT BY " + generator[0][0]);
    statements.push_back("ALTER SEQUENCE " + quoted + " RESTART WITH " +
                         (value.empty() ? std::string("0") : value[0][0]));
    return statements;
}

std::vector<std::string> SchemaCatalog::domainDefinition(const std::string& name) {
    const Rows domain = query(std::string("SELECT ") + kFieldColumns + " FROM RDB$FIELDS F" +
                                  fieldJoins("F.RDB$COLLATION_ID") + " WHERE F.RDB$FIELD_NAME = ?",
                              {name});
    if (domain.empty()) return {};
    // The query selects nothing in front of kFieldColumns, so the block starts at 0.
    const FieldDesc f(domain[0], 0);
    std::string text = "CREATE DOMAIN " + quotedName(name) + " AS " + f.typeText();
    // The clauses follow the order the grammar of CREATE DOMAIN asks for: character set, default,
    // NOT NULL, check and, last, collation. Default and check are stored with their leading
    // keywords, so only a space is added before them.
    if (f.isText() && !f.charset.empty() && f.charset != defaultCharset_)
        text += " CHARACTER SET " + f.charset;
    if (!f.defaultSource.empty()) text += " " + f.defaultSource;
    if (f.notNull) text += " NOT NULL";
    if (!f.validation.empty()) text += " " + f.validation;
    if (!f.collation.empty()) text += " COLLATE " + f.collation;
    return {text};
}

}  // namespace sqlc::db
