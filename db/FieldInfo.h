// Description of one result column of a prepared select.
#pragma once

#include <string>

namespace sqlc::db {

enum class FieldType {
    SmallInt,
    Integer,
    BigInt,
    Numeric,  // SMALLINT/INTEGER/BIGINT storage with a negative scale: exact fixed point
    Float,
    Double,
    Date,
    Time,
    TimeStamp,
    Char,
    VarChar,
    BlobText,
    BlobBinary,
    Boolean,
};

struct FieldInfo {
    std::string name;  // alias as the server reports it (code page 1254)
    FieldType type = FieldType::VarChar;
    int scale = 0;        // number of decimals for Numeric (0 otherwise)
    int length = 0;       // declared length in characters for Char/VarChar
    bool octets = false;  // Char/VarChar in character set OCTETS: values are Bytes
    bool nullable = true;
    bool visible = true;
    bool currency = false;  // numeric field flagged as currency (never set by this layer)
};

}  // namespace sqlc::db
