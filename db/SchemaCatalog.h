// The objects of a database as its system tables describe them: tables,
// views, procedures, triggers, generators and domains with their columns and
// parameters, read in one query per kind whatever the number of objects; and
// the definition (DDL) of one object built from the same tables.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "db/DbTransaction.h"

namespace sqlc::db {

class DbConnection;

enum class SchemaKind { Table, View, Procedure, Trigger, Generator, Domain };

// A column of a table or view, or a parameter of a procedure.
struct SchemaColumn {
    std::string name;
    std::string type;    // as a definition writes it: VARCHAR(40), NUMERIC(12,2), a domain's name
    std::string domain;  // the user domain it is based on, empty for none
    bool notNull = false;
    bool output = false;  // a procedure's output parameter
    std::string defaultSource;   // "DEFAULT 0" as written, empty for none
    std::string computedSource;  // "(A * B)" of a computed column, empty for none
    std::string collation;       // a collation other than its character set's default
    std::string charset;         // the character set of a text, empty for others
};

struct SchemaObject {
    SchemaKind kind = SchemaKind::Table;
    std::string name;
    std::vector<SchemaColumn> columns;  // tables, views; procedures: inputs, then outputs
    // A trigger: its table (empty for a database trigger) and when it fires,
    // "BEFORE INSERT"; a domain: its type.
    std::string relation;
    std::string event;
};

// The objects of each kind in name order.
struct Schema {
    std::vector<SchemaObject> tables, views, procedures, triggers, generators, domains;
    const std::vector<SchemaObject>& of(SchemaKind kind) const;
};

// The name as a statement must write it: as it is when it is an ordinary
// upper-case name that is no reserved word, else in double quotes (inner
// quotes doubled).
std::string quotedName(const std::string& name);

class SchemaCatalog {
  public:
    // Reads through the connection in a read-only transaction of its own,
    // so the user's transaction and its open result stay as they are.
    explicit SchemaCatalog(DbConnection& connection);
    ~SchemaCatalog();
    SchemaCatalog(const SchemaCatalog&) = delete;
    SchemaCatalog& operator=(const SchemaCatalog&) = delete;

    // Every user object. betweenQueries runs before each query (it may throw
    // to stop the reading).
    Schema read(const std::function<void()>& betweenQueries = {});

    // The statements that define the object, each without its terminator:
    // CREATE TABLE with its columns, primary key and unique constraints, then
    // its foreign keys, checks and indexes as statements of their own; a
    // generator's CREATE and its current value. Empty when there is no such
    // object.
    std::vector<std::string> definition(SchemaKind kind, const std::string& name);
    // The definition as a script the script page runs: statements ending in
    // ";", procedure and trigger bodies between SET TERM ^ lines.
    std::string definitionScript(SchemaKind kind, const std::string& name);

    // Statements run since construction, for checking that reading does not
    // grow with the number of objects.
    int statementsRun() const { return statementsRun_; }

  private:
    using Rows = std::vector<std::vector<std::string>>;
    // Runs a select with text parameters; every value as text (NULL: empty).
    Rows query(const std::string& sql, const std::vector<std::string>& params = {});
    // Columns of every user table and view (or of one), with their
    // relation's name, in field order.
    std::vector<std::pair<std::string, SchemaColumn>> columnRows(const std::string& relation);
    // Parameters of every procedure (or of one): inputs, then outputs.
    std::vector<std::pair<std::string, SchemaColumn>> parameterRows(const std::string& procedure);
    std::vector<std::string> indexColumns(const std::string& index);
    std::vector<std::string> tableDefinition(const std::string& name);
    std::vector<std::string> viewDefinition(const std::string& name);
    std::vector<std::string> procedureDefinition(const std::string& name);
    std::vector<std::string> triggerDefinition(const std::string& name);
    std::vector<std::string> generatorDefinition(const std::string& name);
    std::vector<std::string> domainDefinition(const std::string& name);
    void begin();
    void end();

    DbConnection& connection_;
    DbTransaction transaction_;
    std::string defaultCharset_;
    int statementsRun_ = 0;
};

}  // namespace sqlc::db
