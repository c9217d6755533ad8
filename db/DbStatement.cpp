// Prepare, parameters, execute, cursor and fetch of one SQL statement; the
// conversion between message buffers and Values.
#include "db/DbStatement.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "common/CodePage.h"
#include "common/FixedPointText.h"
#include "common/SerialDate.h"
#include "common/TextUtil.h"
#include "db/DbImpl.h"
#include "db/SqlParams.h"
#include "db/StatementText.h"

namespace sqlc::db {
namespace {

using Firebird::IMessageMetadata;
using Firebird::IStatus;

constexpr unsigned kCharsetNone = 0;
constexpr unsigned kCharsetOctets = 1;
// Firebird counts days from 1858-11-17, the program from 1899-12-30. Day 15020 on the wire becomes
// 15020 - 15018 = 2, which is 1900-01-01.
constexpr int kDaysMjdTo1899 = 15018;  // 1858-11-17 .. 1899-12-30
constexpr int kBlobSubTypeText = 1;

// The switch is over Firebird character set ids; an id not listed counts as one byte per
// character. prepare() divides byte lengths by this result, so a multi-byte set missing here would
// give field lengths that are too large and CHAR values that keep their padding.
unsigned bytesPerChar(unsigned charSet) {
    switch (charSet) {
        case 3:
            return 3;  // UNICODE_FSS
        case 4:
        case 69:
            return 4;  // UTF8, GB18030
        case 5:
        case 6:
        case 44:
        case 56:
        case 57:
        case 67:
        case 68:
            return 2;  // East Asian
        default:
            return 1;
    }
}

// Integer storage with a negative scale is a NUMERIC or DECIMAL column, so the scale is tested
// before the width matters. The type must arrive without its nullable bit, otherwise it matches no
// case and falls through to VarChar.
FieldType fieldType(const OutputColumn& c) {
    switch (c.type) {
        case SQL_SHORT:
            return c.scale < 0 ? FieldType::Numeric : FieldType::SmallInt;
        case SQL_LONG:
            return c.scale < 0 ? FieldType::Numeric : FieldType::Integer;
        case SQL_INT64:
            return c.scale < 0 ? FieldType::Numeric : FieldType::BigInt;
        case SQL_FLOAT:
            return FieldType::Float;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return FieldType::Double;
        case SQL_TYPE_DATE:
            return FieldType::Date;
        case SQL_TYPE_TIME:
            return FieldType::Time;
        case SQL_TIMESTAMP:
            return FieldType::TimeStamp;
        case SQL_TEXT:
            return FieldType::Char;
        case SQL_BLOB:
            return c.subType == kBlobSubTypeText ? FieldType::BlobText : FieldType::BlobBinary;
        case SQL_ARRAY:
            return FieldType::BlobBinary;
        case SQL_BOOLEAN:
            return FieldType::Boolean;
        default:
            return FieldType::VarChar;  // SQL_VARYING, SQL_NULL
    }
}

// Message buffers are plain bytes and a field's offset need not suit the alignment of T, so values
// are copied out with memcpy instead of being read through a cast pointer.
template <class T>
T load(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
void store(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// Both halves are needed for a timestamp; a plain DATE column passes 0 as the time. iscFromDate is
// the inverse and must use the same day offset.
common::Date dateFromIsc(ISC_DATE date, ISC_TIME time) {
    return common::Date{common::serialFromDay(static_cast<int64_t>(date) - kDaysMjdTo1899, time)};
}

void iscFromDate(common::Date d, ISC_DATE& date, ISC_TIME& time) {
    const common::SerialDay day = common::dayFromSerial(d.days);
    date = static_cast<ISC_DATE>(day.day + kDaysMjdTo1899);
    time = static_cast<ISC_TIME>(day.timeUnits);
}

// The bytes a value puts into a blob; false for values that have none.
bool blobBytes(const common::Value& v, std::string& out) {
    using K = common::Value::Kind;
    // Text comes out as UTF-8 here, and planParam converts it to the connection's set afterwards.
    // Numbers and booleans become their ASCII text, while Bytes pass unchanged. Date and TimeStamp
    // values reach the default case and are refused.
    switch (v.kind()) {
        case K::Text8:
            out = v.asText8();
            return true;
        case K::Bytes:
            out = v.get<common::Bytes>().data;
            return true;
        case K::Text16:
            out = common::utf16ToUtf8(v.asText16());
            return true;
        case K::Int32:
            out = std::to_string(v.asInt32());
            return true;
        case K::Int64:
            out = std::to_string(v.asInt64());
            return true;
        case K::Bool:
            out = v.asBool() ? "TRUE" : "FALSE";
            return true;
        case K::Double: {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, v.asDouble());
            out.assign(buf, r.ptr);
            return true;
        }
        case K::Decimal:
            out = common::fixedPointText(v.get<common::Decimal>().unscaled,
                                         v.get<common::Decimal>().scale,
                                         v.get<common::Decimal>().scale);
            return true;
        case K::Currency:
            // Currency is an integer count of ten-thousandths: a scaled value of 12500 stands for
            // 1.25.
            out = common::fixedPointText(v.get<common::Currency>().scaled, 4, 4);
            return true;
        default:
            return false;
    }
}

// The statement's text as the connection sends it; a character it cannot
// carry refuses the statement before it reaches the server.
std::string wireText(const std::string& text, const common::Charset& charset) {
    std::string wire;
    wire.reserve(text.size());
    // A result from encodeStatement describes the character that could not be encoded; an empty
    // result means the whole text is in wire.
    if (auto lacking = encodeStatement(text, charset, wire))
        throw TextNotCarriedError(text, std::move(*lacking));
    return wire;
}

// Frees the prepared statement on the server while the attachment lives;
// otherwise (or when freeing fails) only its handle is released.
void freeStatement(DbStatement::Impl& m) {
    if (m.statement && m.state && m.state->attachment) {
        detail::Status st;
        // A successful free() also releases the interface, so the Ref has to forget its pointer
        // before the reset below, which would otherwise release it a second time. After a failure
        // the pointer is kept and the reset releases it.
        m.statement->free(st.get());
        if (!st.failed()) m.statement.forget();  // free() ended it
    }
    m.statement.reset();
    m.inMeta.reset();
    m.outMeta.reset();
}

// Reads the whole blob into memory. It needs a live attachment and the transaction that execute()
// stored in readTransaction, because a blob id can only be opened inside a transaction.
std::string readBlob(DbStatement::Impl& m, const std::string& ownerPath, const ISC_QUAD& id) {
    detail::Status st;
    ISC_QUAD blobId = id;
    detail::Ref<Firebird::IBlob> blob(
        m.state->attachment->openBlob(st.get(), m.readTransaction, &blobId, 0, nullptr));
    st.check(ownerPath);
    std::string data;
    char segment[32768];
    while (true) {
        unsigned got = 0;
        const int r = blob->getSegment(st.get(), sizeof segment, segment, &got);
        // RESULT_SEGMENT means the segment was longer than the buffer and its rest comes with the
        // next call. Both results carry data, so a blob segment of 40000 bytes arrives as 32768
        // and then 7232.
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) {
            data.append(segment, got);
            continue;
        }
        if (r == IStatus::RESULT_NO_DATA) break;
        st.check(ownerPath);
        // Reached when the result code is none of the expected ones but the status holds no error;
        // without this throw the loop would go on with a failed read.
        throw detail::layerError(ownerPath, "Reading a blob failed");
    }
    blob->close(st.get());
    if (!st.failed()) blob.forget();  // close() ended it
    st.check(ownerPath);
    return data;
}

// A fetched text as the program holds it: UTF-8 from the column's set, a
// CHAR value cut to its declared characters (a multi-byte set pads to the
// byte length); OCTETS stays bytes.
common::Value textValue(const OutputColumn& c, std::string_view bytes) {
    if (!c.decoder) return common::Value(common::Bytes{std::string(bytes)});
    std::string text;
    text.reserve(bytes.size());
    c.decoder->appendAsUtf8(text, bytes);
    // A CHAR(3) column in UTF8 occupies 12 bytes, so "ab" arrives with ten spaces and is cut back
    // to "ab" and one space. Text with no more bytes than the declared characters cannot have too
    // many characters, so the cut is skipped for it.
    if (c.type == SQL_TEXT && c.characters > 0 && text.size() > c.characters)
        text.resize(common::utf8Prefix(text, c.characters).size());
    return common::Value(std::move(text));
}

// The set a column's bytes are read in: its own, the connection's for NONE
// (on a UTF8 connection NONE bytes that are not UTF-8 are the legacy code
// page's); nullptr for OCTETS.
const common::Charset* columnDecoder(unsigned charSet, const common::Charset& connection) {
    if (charSet == kCharsetOctets) return nullptr;
    if (charSet == kCharsetNone) return &connection;
    // A set id that Charset::byId does not know falls back to the connection's set, so nullptr
    // from this function keeps its single meaning of raw bytes.
    const common::Charset* own = common::Charset::byId(charSet);
    return own ? own : &connection;
}

// Turns the message in outBuffer into Values using the offsets recorded at prepare. The values own
// their data, so the next fetch may overwrite the buffer. Blob columns cause further server calls
// here, and if one throws, the row is left partly filled.
void decodeRow(DbStatement::Impl& m, const std::string& ownerPath,
               std::vector<common::Value>& row) {
    const unsigned char* buf = m.outBuffer.data();
    row.resize(m.columns.size());
    for (size_t i = 0; i < m.columns.size(); ++i) {
        const OutputColumn& c = m.columns[i];
        // The null flag is a 16-bit integer and any value but zero means NULL. It is tested first
        // because the data bytes of a NULL field have no meaning.
        if (load<int16_t>(buf + c.nullOffset) != 0 || c.type == SQL_NULL) {
            row[i] = common::Value::null();
            continue;
        }
        const unsigned char* d = buf + c.offset;
        switch (c.type) {
            case SQL_SHORT:
                // Firebird gives the scale as a negative power of ten, Decimal as a count of
                // decimals. A stored 12345 with scale -2 becomes unscaled 12345 with scale 2, that
                // is 123.45.
                row[i] = c.scale < 0 ? common::Value(common::Decimal{load<int16_t>(d), -c.scale})
                                     : common::Value(int32_t{load<int16_t>(d)});
                break;
            case SQL_LONG:
                row[i] = c.scale < 0 ? common::Value(common::Decimal{load<int32_t>(d), -c.scale})
                                     : common::Value(load<int32_t>(d));
                break;
            case SQL_INT64:
                row[i] = c.scale < 0 ? common::Value(common::Decimal{load<int64_t>(d), -c.scale})
                                     : common::Value(load<int64_t>(d));
                break;
            case SQL_FLOAT:
                row[i] = common::Value(double{load<float>(d)});
                break;
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                row[i] = common::Value(load<double>(d));
                break;
            case SQL_TYPE_DATE:
                row[i] = dateFromIsc(load<ISC_DATE>(d), 0);
                break;
            case SQL_TYPE_TIME:
                // A TIME has no date part, so it is placed on serial day 0 and only the fraction
                // of the day carries information.
                row[i] = common::Date{common::serialFromDay(0, load<ISC_TIME>(d))};
                break;
            case SQL_TIMESTAMP:
                // A timestamp is a four-byte date followed directly by a four-byte time. planParam
                // builds its timestamp parameters in the same order.
                row[i] = dateFromIsc(load<ISC_DATE>(d), load<ISC_TIME>(d + 4));
                break;
            case SQL_BOOLEAN:
                row[i] = common::Value(*d != 0);
                break;
            case SQL_TEXT:
                row[i] = textValue(c, std::string_view(reinterpret_cast<const char*>(d), c.length));
                break;
            case SQL_VARYING:
                // A VARCHAR field starts with a two-byte length and its text follows. The bytes
                // beyond that length may be left over from an earlier row, so the length stored in
                // the row is used and not the declared one.
                row[i] = textValue(
                    c, std::string_view(reinterpret_cast<const char*>(d + 2), load<uint16_t>(d)));
                break;
            case SQL_BLOB: {
                std::string s = readBlob(m, ownerPath, load<ISC_QUAD>(d));
                // Decoding waits until the blob is complete, since a segment may end in the middle
                // of a multi-byte character. Blobs of other subtypes, and text blobs in OCTETS,
                // stay bytes.
                row[i] = c.decoder && c.subType == kBlobSubTypeText
                             ? common::Value(c.decoder->toUtf8(s))
                             : common::Value(common::Bytes{std::move(s)});
                break;
            }
            default:
                row[i] = common::Value::null();
                break;  // arrays are not read
        }
    }
}

// How one parameter travels in the input message: the type it is sent as
// (the server converts it to the parameter's own type) and its bytes as they
// go into the message.
struct ParamPlan {
    bool isNull = false;
    bool blob = false;        // a blob is created from `bytes`; the message holds its id
    unsigned nativeType = 0;  // the parameter's own type with its nullable bit
    unsigned type = 0;        // SQL_* without the nullable bit
    int scale = 0;
    unsigned charSet = 0;
    std::string bytes;  // text, bytes, blob contents, or the value in its binary form
};

// The result is in the machine's own byte order, as the client library expects for values in a
// message; fillInput copies it in unchanged.
template <class T>
std::string binary(T v) {
    std::string out(sizeof v, '\0');
    std::memcpy(out.data(), &v, sizeof v);
    return out;
}

// One switch over the value's kind decides the type sent and the bytes.
ParamPlan planParam(const common::Value& v, unsigned nativeType, unsigned nativeCharSet,
                    unsigned index, const std::string& ownerPath,
                    const common::Charset& connection) {
    ParamPlan p;
    p.nativeType = nativeType;
    using K = common::Value::Kind;
    // Empty is sent as NULL just like Null. The native type is already stored by now, because
    // describeInput still has to declare a type for a NULL parameter.
    if (v.kind() == K::Null || v.kind() == K::Empty) {
        p.isNull = true;
        return p;
    }
    // The lowest bit of an SQL type code only says that NULL is allowed. It is removed so that the
    // comparisons with the SQL_* constants work.
    const unsigned type = nativeType & ~1u;
    if (type == SQL_BLOB) {
        if (!blobBytes(v, p.bytes))
            throw detail::layerError(ownerPath, "Parameter " + std::to_string(index) +
                                                    " cannot take this value as a blob");
        // The other kinds skip the conversion: Bytes must go in exactly as given, and the text of
        // numbers and booleans is ASCII.
        if (v.kind() == common::Value::Kind::Text8 || v.kind() == common::Value::Kind::Text16) {
            // A text blob holds the connection's bytes, as a literal would.
            std::string bytes;
            if (const auto lacking = connection.appendFromUtf8(bytes, p.bytes)) {
                throw TextNotCarriedError(p.bytes,
                                          TextNotCarried{lacking->offset, lacking->code,
                                                         connection.name()});
            }
            p.bytes = std::move(bytes);
        }
        p.blob = true;
        p.type = SQL_BLOB;
        return p;
    }
    const auto fixed = [&p](unsigned sqlType, std::string bytes, int scale = 0) {
        p.type = sqlType;
        p.bytes = std::move(bytes);
        p.scale = scale;
    };
    switch (v.kind()) {
        case K::Text8:
        case K::Text16:
        case K::Bytes: {
            // A parameter that is itself text lends its own character set. For a number or a date
            // parameter, text is marked NONE, which means the connection's set, and bytes are
            // marked OCTETS; the server then converts from there.
            const bool nativeText = type == SQL_TEXT || type == SQL_VARYING;
            p.type = SQL_VARYING;
            p.charSet =
                nativeText ? nativeCharSet : (v.kind() == K::Bytes ? kCharsetOctets : kCharsetNone);
            if (v.kind() == K::Bytes) {
                p.bytes = v.get<common::Bytes>().data;
                break;
            }
            // Text goes in the parameter's set (the connection's for NONE);
            // what that set lacks goes as UTF8 for the server to place.
            const std::string text =
                v.kind() == K::Text8 ? v.asText8() : common::utf16ToUtf8(v.asText16());
            const common::Charset* target = columnDecoder(p.charSet, connection);
            // appendFromUtf8 returns a value when a character is missing from the set. Whatever it
            // had already appended is then replaced by the full UTF-8 text, and the set id is
            // changed with it, because bytes and id must agree. A parameter in OCTETS has no
            // target and takes the same path.
            if (!target || target->appendFromUtf8(p.bytes, text)) {
                p.bytes = text;
                p.charSet = common::Charset::utf8().id();
            }
            break;
        }
        case K::Int32:
            fixed(SQL_LONG, binary<int32_t>(v.asInt32()));
            break;
        case K::Int64:
            fixed(SQL_INT64, binary<int64_t>(v.asInt64()));
            break;
        case K::Double:
            fixed(SQL_DOUBLE, binary<double>(v.asDouble()));
            break;
        case K::Bool:
            fixed(SQL_BOOLEAN, binary<unsigned char>(v.asBool() ? 1 : 0));
            break;
        // A Decimal travels as a 64-bit integer with a negative scale: unscaled 12345 with scale 2
        // is sent as 12345 with scale -2. Currency works the same way with a fixed scale of -4.
        case K::Decimal:
            fixed(SQL_INT64, binary<int64_t>(v.get<common::Decimal>().unscaled),
                  -v.get<common::Decimal>().scale);
            break;
        case K::Currency:
            fixed(SQL_INT64, binary<int64_t>(v.get<common::Currency>().scaled), -4);
            break;
        // A date is sent as a full timestamp even if the parameter is a DATE or a TIME; the server
        // takes the part it needs.
        case K::Date: {
            ISC_DATE date;
            ISC_TIME time;
            iscFromDate(v.get<common::Date>(), date, time);
            fixed(SQL_TIMESTAMP, binary(date) + binary(time));
            break;
        }
        case K::TimeStamp: {
            const auto& t = v.get<common::TimeStamp>();
            Firebird::IUtil* util = detail::client().util;
            fixed(SQL_TIMESTAMP,
                  binary(util->encodeDate(t.year, t.month, t.day)) +
                      binary(util->encodeTime(t.hour, t.minute, t.second, t.fraction)));
            break;
        }
        case K::Null:
        case K::Empty:
            break;  // handled above
    }
    return p;
}

// Planning only looks at the values and creates nothing on the server, so a value that cannot be
// sent is refused before the first blob parameter is created.
std::vector<ParamPlan> planParams(DbStatement::Impl& m, detail::Status& st,
                                  const std::string& ownerPath) {
    std::vector<ParamPlan> plans;
    plans.reserve(m.params.size());
    for (unsigned i = 0; i < m.params.size(); ++i) {
        const unsigned nativeType = m.inMeta->getType(st.get(), i);
        const unsigned nativeCharSet = m.inMeta->getCharSet(st.get(), i);
        st.check(ownerPath);
        plans.push_back(
            planParam(m.params[i], nativeType, nativeCharSet, i, ownerPath, *m.charset));
    }
    return plans;
}

// The input message: its layout and its bytes.
struct InputMessage {
    detail::Ref<IMessageMetadata> meta;
    std::vector<unsigned char> buffer;
};

InputMessage describeInput(IMessageMetadata& native, const std::vector<ParamPlan>& plans,
                           detail::Status& st, const std::string& ownerPath) {
    // The builder starts as a copy of the statement's own input layout, so whatever the loop does
    // not set, such as the length of a NULL parameter, keeps the native setting.
    detail::Ref<Firebird::IMetadataBuilder> builder(native.getBuilder(st.get()));
    st.check(ownerPath);
    for (unsigned i = 0; i < plans.size(); ++i) {
        const ParamPlan& p = plans[i];
        if (p.isNull) {
            builder->setType(st.get(), i, p.nativeType | 1u);
        } else if (p.blob) {
            builder->setType(st.get(), i, SQL_BLOB | 1u);
        } else {
            // The declared length counts only the text, not the two-byte length in front of it. An
            // empty text still gets a field of one byte, and fillInput stores 0 as its actual
            // length.
            const size_t length =
                p.type == SQL_VARYING ? std::max<size_t>(1, p.bytes.size()) : p.bytes.size();
            builder->setType(st.get(), i, p.type | 1u);
            builder->setLength(st.get(), i, static_cast<unsigned>(length));
            builder->setScale(st.get(), i, p.scale);
            if (p.type == SQL_VARYING) builder->setCharSet(st.get(), i, p.charSet);
        }
        st.check(ownerPath);
    }
    InputMessage in;
    in.meta.reset(builder->getMetadata(st.get()));
    st.check(ownerPath);
    // The message length follows from the types and lengths set above, so the buffer can be sized
    // only after the new metadata exists. It differs from one execution to the next as the values
    // change.
    in.buffer.assign(in.meta->getMessageLength(st.get()), 0);
    st.check(ownerPath);
    return in;
}

// A blob with the bytes, created in the transaction; its id.
ISC_QUAD createBlob(Firebird::IAttachment& att, Firebird::ITransaction& tra,
                    const std::string& bytes, detail::Status& st, const std::string& ownerPath) {
    ISC_QUAD id{};
    detail::Ref<Firebird::IBlob> blob(att.createBlob(st.get(), &tra, &id, 0, nullptr));
    st.check(ownerPath);
    // Large contents are split into segments: 70000 bytes go as 32768, 32768 and 4464. Empty
    // contents skip the loop and give an empty blob, which is not the same as NULL.
    for (size_t pos = 0; pos < bytes.size(); pos += 32768) {
        const size_t n = std::min<size_t>(32768, bytes.size() - pos);
        blob->putSegment(st.get(), static_cast<unsigned>(n), bytes.data() + pos);
        st.check(ownerPath);
    }
    blob->close(st.get());
    if (!st.failed()) blob.forget();  // close() ended it
    // The id is returned only after the close has succeeded, so a statement cannot be run with the
    // id of a blob that was not completed.
    st.check(ownerPath);
    return id;
}

void fillInput(InputMessage& in, const std::vector<ParamPlan>& plans, Firebird::IAttachment& att,
               Firebird::ITransaction& tra, detail::Status& st, const std::string& ownerPath) {
    for (unsigned i = 0; i < plans.size(); ++i) {
        const ParamPlan& p = plans[i];
        // Offsets must come from the metadata built for this execution. Those of the statement's
        // native metadata belong to other field lengths and would put values in the wrong place.
        const unsigned offset = in.meta->getOffset(st.get(), i);
        const unsigned nullOffset = in.meta->getNullOffset(st.get(), i);
        st.check(ownerPath);
        unsigned char* d = in.buffer.data() + offset;
        // The flag is written for each parameter, -1 for NULL and 0 otherwise. The data bytes of a
        // NULL stay zero from the buffer's creation.
        store<int16_t>(in.buffer.data() + nullOffset, p.isNull ? -1 : 0);
        if (p.isNull) continue;
        if (p.blob) {
            store(d, createBlob(att, tra, p.bytes, st, ownerPath));
        } else if (p.type == SQL_VARYING) {
            store<uint16_t>(d, static_cast<uint16_t>(p.bytes.size()));
            std::memcpy(d + 2, p.bytes.data(), p.bytes.size());
        } else {
            std::memcpy(d, p.bytes.data(), p.bytes.size());
        }
    }
}

}  // namespace

DbStatement::DbStatement(std::string ownerPath)
    : ownerPath_(std::move(ownerPath)), impl_(std::make_unique<Impl>()) {}

// The transaction must lose its pointer to this object first. The cursor then goes before the
// statement it came from, and both steps swallow server errors because a destructor must not
// throw.
DbStatement::~DbStatement() {
    if (impl_->cursorTransaction) impl_->cursorTransaction->unregisterStatement(this);
    closeCursorQuietly();
    freeStatement(*impl_);
}

// A prepared statement belongs to one attachment, so a change of connection discards it together
// with its parameter values. Setting the same connection again keeps everything.
void DbStatement::setDatabase(DbConnection* db) {
    if (db == database_) return;
    unprepare();
    database_ = db;
}

void DbStatement::setTransaction(DbTransaction* t) {
    if (t == transaction_) return;
    // Only the cursor depends on the transaction. The prepared statement and its parameter values
    // stay and can be run in the new one.
    close();
    transaction_ = t;
}

// Setting the SQL drops the prepared statement and its parameter values even when the text is the
// same as before.
void DbStatement::setSql(std::string sql) {
    close();
    unprepare();
    sql_ = std::move(sql);
}

// A connection assigned to the statement itself wins over the default one of its transaction.
DbConnection& DbStatement::connection() const {
    if (database_) return *database_;
    if (transaction_ && transaction_->defaultDatabase()) return *transaction_->defaultDatabase();
    throw detail::layerError(ownerPath_, "No database assigned");
}

// Falls back to the connection's default transaction when none is assigned. It never starts a
// transaction; the caller must have done that.
DbTransaction& DbStatement::activeTransaction() const {
    DbTransaction* t = transaction_ ? transaction_ : connection().defaultTransaction();
    if (!t) throw detail::layerError(ownerPath_, "No transaction assigned");
    if (!t->inTransaction()) throw detail::layerError(ownerPath_, "Transaction is not active");
    return *t;
}

// Called from const queries such as prepared() and open(), so those can clear state after the
// connection is lost. The handles are only released, not closed, since there is no attachment left
// to close them on.
void DbStatement::dropStaleHandles() const {
    if (!impl_->statement || (impl_->state && impl_->state->attachment)) return;
    // The attachment is gone: every handle of this statement is dead.
    if (impl_->cursorTransaction)
        impl_->cursorTransaction->unregisterStatement(const_cast<DbStatement*>(this));
    impl_->cursorTransaction = nullptr;
    impl_->cursor.reset();
    impl_->statement.reset();
    impl_->inMeta.reset();
    impl_->outMeta.reset();
    impl_->state.reset();
    impl_->fields.clear();
    impl_->columns.clear();
    impl_->paramNames.clear();
    impl_->params.clear();
    impl_->paramGiven.clear();
    impl_->singletonPending = false;
}

DbConnection& DbStatement::connectionForText() const {
    if (common::isBlank(sql_))
        throw DatabaseError("Can't Prepare " + ownerPath_ + " , because  query is empty");
    DbConnection& db = connection();
    if (!db.connected()) throw detail::layerError(ownerPath_, "Database not connected");
    return db;
}

void DbStatement::prepare() {
    close();
    unprepare();
    DbConnection& db = connectionForText();
    DbTransaction& tr = activeTransaction();

    ParsedSql parsed;
    if (paramCheck_)
        parsed = replaceNamedParams(sql_);
    else
        parsed.text = sql_;

    const common::Charset& charset = db.connectionCharset();
    const std::string wire = wireText(parsed.text, charset);
    detail::Status st;
    Impl& m = *impl_;
    // The server needs a transaction even for preparing, which is why prepare() fails when none is
    // active. The prefetch flag asks for the metadata in the same call, so the queries below need
    // not each go to the server.
    m.statement.reset(db.impl().attachment()->prepare(
        st.get(), tr.impl().transaction, static_cast<unsigned>(wire.size()), wire.c_str(),
        static_cast<unsigned>(db.sqlDialect()), Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    st.check(ownerPath_);
    // Sharing the state lets the statement notice later that its attachment is gone, even when the
    // connection object has meanwhile received a new one.
    m.state = db.impl().state;
    m.charset = &charset;
    // From here on the server holds a statement and the column lists may be half filled. Any
    // failure discards all of it, so prepared() does not report a statement that cannot be used.
    try {
        m.statementType = m.statement->getType(st.get());
        st.check(ownerPath_);
        const unsigned flags = m.statement->getFlags(st.get());
        st.check(ownerPath_);
        // The cursor flag also covers statements that return a result set without being a plain
        // SELECT. The result decides whether execute() opens a cursor or runs the statement once.
        m.select = (flags & Firebird::IStatement::FLAG_HAS_CURSOR) != 0 ||
                   m.statementType == isc_info_sql_stmt_select ||
                   m.statementType == isc_info_sql_stmt_select_for_upd;
        m.inMeta.reset(m.statement->getInputMetadata(st.get()));
        st.check(ownerPath_);
        m.outMeta.reset(m.statement->getOutputMetadata(st.get()));
        st.check(ownerPath_);

        const unsigned outCount = m.outMeta->getCount(st.get());
        for (unsigned i = 0; i < outCount; ++i) {
            OutputColumn c;
            c.type = m.outMeta->getType(st.get(), i) & ~1u;
            c.subType = m.outMeta->getSubType(st.get(), i);
            c.scale = m.outMeta->getScale(st.get(), i);
            c.length = m.outMeta->getLength(st.get(), i);
            c.charSet = m.outMeta->getCharSet(st.get(), i);
            c.offset = m.outMeta->getOffset(st.get(), i);
            c.nullOffset = m.outMeta->getNullOffset(st.get(), i);
            c.decoder = columnDecoder(c.charSet, charset);
            // CHAR(5) in UTF8 reports 20 bytes, and 20 / 4 gives 5 characters. For other columns
            // the count stays 0, which tells textValue not to cut.
            if (c.type == SQL_TEXT && bytesPerChar(c.charSet) > 1)
                c.characters = c.length / bytesPerChar(c.charSet);
            FieldInfo f;
            f.name = charset.toUtf8(m.outMeta->getAlias(st.get(), i));
            f.nullable = m.outMeta->isNullable(st.get(), i);
            st.check(ownerPath_);
            f.type = fieldType(c);
            if (f.type == FieldType::Numeric) f.scale = -c.scale;
            if (f.type == FieldType::Char || f.type == FieldType::VarChar) {
                f.length = static_cast<int>(c.length / bytesPerChar(c.charSet));
                f.octets = c.charSet == kCharsetOctets;
            }
            m.columns.push_back(c);
            m.fields.push_back(std::move(f));
        }
        m.outBuffer.assign(m.outMeta->getMessageLength(st.get()), 0);
        st.check(ownerPath_);

        const unsigned inCount = m.inMeta->getCount(st.get());
        st.check(ownerPath_);
        // The server's parameter count decides the size of all three lists. Positions without a
        // name get an empty one, which is also the case for all of them when named parameters are
        // not parsed.
        m.paramNames = std::move(parsed.names);
        m.paramNames.resize(inCount);
        m.params.assign(inCount, common::Value::null());
        m.paramGiven.assign(inCount, false);
    } catch (...) {
        unprepare();
        throw;
    }
}

bool DbStatement::prepared() const {
    dropStaleHandles();
    return static_cast<bool>(impl_->statement);
}

// Returns the object to the state before prepare() but keeps sql_, so a later execute() can
// prepare it again.
void DbStatement::unprepare() {
    close();
    Impl& m = *impl_;
    freeStatement(m);
    m.state.reset();
    m.fields.clear();
    m.columns.clear();
    m.outBuffer.clear();
    m.paramNames.clear();
    m.params.clear();
    m.paramGiven.clear();
    m.select = false;
    m.statementType = 0;
    m.singletonPending = false;
}

// The prepared() test has to come first: it drops the handles of a lost attachment, while the
// select flag itself keeps its old value in that case.
bool DbStatement::isSelect() const { return prepared() && impl_->select; }

int DbStatement::paramCount() const {
    return prepared() ? static_cast<int>(impl_->paramNames.size()) : 0;
}

const std::string& DbStatement::paramName(int index) const {
    if (index < 0 || index >= paramCount())
        throw detail::layerError(ownerPath_,
                                 "Parameter index " + std::to_string(index) + " out of range");
    return impl_->paramNames[static_cast<size_t>(index)];
}

// Works only on a prepared statement, since without one the count is 0 and every index is out of
// range. Indexes start at 0, and a value stays set for later executions until it is replaced or
// the statement is prepared anew.
void DbStatement::setParam(int index, const common::Value& value) {
    paramName(index);  // range check
    impl_->params[static_cast<size_t>(index)] = value;
    impl_->paramGiven[static_cast<size_t>(index)] = true;
}

void DbStatement::setParamBytes(int index, std::string_view bytes) {
    setParam(index, common::Value(common::Bytes{std::string(bytes)}));
}

void DbStatement::clearParams() {
    for (auto& p : impl_->params) p = common::Value::null();
    // Clearing counts as giving a value: the statement may then run with NULLs, whereas a
    // parameter untouched since prepare makes refuseUnrunnable throw.
    impl_->paramGiven.assign(impl_->params.size(), true);
}

void DbStatement::refuseUnrunnable() const {
    const Impl& m = *impl_;
    switch (m.statementType) {
        case isc_info_sql_stmt_start_trans:
        case isc_info_sql_stmt_commit:
        case isc_info_sql_stmt_rollback:
            // Run as a statement, it would end the transaction behind the
            // program's back and leave a freed handle in its place.
            throw DatabaseError(
                "COMMIT, ROLLBACK ve SET TRANSACTION tek deyim olarak çalıştırılmaz: her "
                "deyimin işi çalıştığı anda onaylanır. Birden çok deyimi birlikte onaylamak ya "
                "da geri almak için onları bir script olarak çalıştırın.");
        default:
            break;
    }
    for (size_t i = 0; i < m.paramGiven.size(); ++i) {
        if (m.paramGiven[i]) continue;
        // A parameter nothing filled would reach the server as NULL and the
        // statement would change rows with it.
        const std::string& name = m.paramNames[i];
        throw DatabaseError("Parametre değeri verilmedi: " +
                            (name.empty() ? "? (" + std::to_string(i + 1) + ". parametre)"
                                          : ":" + name));
    }
}

void DbStatement::execute() {
    // Preparing here leaves every parameter without a value, so a statement with parameters must
    // be prepared and filled before this call or it is refused below.
    if (!prepared()) prepare();
    close();
    refuseUnrunnable();
    DbTransaction& tr = activeTransaction();
    Impl& m = *impl_;
    m.affectedRows = -1;
    Firebird::ITransaction* tra = tr.impl().transaction;

    // The input message: planned from the values, laid out, filled (blob
    // parameters are created in the transaction first).
    detail::Status st;
    InputMessage in;
    // Without parameters the message keeps a null layout and an empty buffer, and the calls below
    // are made with no input.
    if (!m.params.empty()) {
        const std::vector<ParamPlan> plans = planParams(m, st, ownerPath_);
        in = describeInput(*m.inMeta.get(), plans, st, ownerPath_);
        fillInput(in, plans, *m.state->attachment, *tra, st, ownerPath_);
    }

    m.readTransaction = tra;
    if (m.select) {
        // Passing outMeta makes rows arrive in the layout whose offsets prepare() recorded, which
        // decodeRow depends on.
        m.cursor.reset(m.statement->openCursor(st.get(), tra, in.meta.get(), in.buffer.data(),
                                               m.outMeta.get(), 0));
        st.check(ownerPath_);
        // Registered only once the cursor is really open, so the transaction does not hold a
        // statement whose execution failed.
        m.cursorTransaction = &tr;
        tr.registerStatement(this);
        if (!m.fetchStatus) m.fetchStatus = std::make_unique<detail::Status>();
        return;
    }
    // Anything else runs once; a statement with output leaves one row to fetch.
    const bool hasOutput = !m.columns.empty();
    Firebird::ITransaction* after =
        m.statement->execute(st.get(), tra, in.meta.get(), in.buffer.data(), m.outMeta.get(),
                             hasOutput ? m.outBuffer.data() : nullptr);
    st.check(ownerPath_);
    // The call returns the transaction handle that is valid afterwards. A different one means that
    // the statement ended the old transaction, and the transaction object must take over the new
    // handle.
    if (after != tra) tr.endedByStatement(after);
    m.singletonPending = hasOutput;
    if (m.statementType == isc_info_sql_stmt_insert ||
        m.statementType == isc_info_sql_stmt_update ||
        m.statementType == isc_info_sql_stmt_delete) {
        const ISC_UINT64 count = m.statement->getAffectedRecords(st.get());
        // The statement has already done its work, so a failed count is reported as -1 and not
        // thrown as an error.
        m.affectedRows = st.failed() ? -1 : static_cast<int64_t>(count);
    }
}

// Sends the text in one step without a prepared statement, parameters or output. Names such as :id
// are not replaced, and an earlier prepared statement of this object is discarded.
void DbStatement::executeImmediate() {
    close();
    unprepare();
    impl_->affectedRows = -1;
    DbConnection& db = connectionForText();
    DbTransaction& tr = activeTransaction();
    const std::string wire = wireText(sql_, db.connectionCharset());
    detail::Status st;
    Firebird::ITransaction* before = tr.impl().transaction;
    Firebird::ITransaction* after = db.impl().attachment()->execute(
        st.get(), before, static_cast<unsigned>(wire.size()), wire.c_str(),
        static_cast<unsigned>(db.sqlDialect()), nullptr, nullptr, nullptr, nullptr);
    st.check(ownerPath_);
    // A COMMIT or ROLLBACK in the text ended the transaction.
    if (after != before) tr.endedByStatement(after);
}

int64_t DbStatement::affectedRows() const { return impl_->affectedRows; }

// Prepares the statement if needed, which requires an active transaction, but does not execute it.
// Without a plan from the server the result is empty.
std::string DbStatement::plan(bool explained) {
    if (!prepared()) prepare();
    Impl& m = *impl_;
    detail::Status st;
    const char* text = m.statement->getPlan(st.get(), explained ? FB_TRUE : FB_FALSE);
    st.check(ownerPath_);
    if (!text) return {};
    // The engine writes names in the connection's character set; the plan
    // starts with a line break.
    return std::string(common::trim(m.charset->toUtf8(text)));
}

bool DbStatement::open() const {
    dropStaleHandles();
    return static_cast<bool>(impl_->cursor);
}

void DbStatement::close() {
    Impl& m = *impl_;
    m.singletonPending = false;
    if (!m.cursor) return;
    if (m.cursorTransaction) m.cursorTransaction->unregisterStatement(this);
    m.cursorTransaction = nullptr;
    const bool alive = m.state && m.state->attachment;
    detail::Status st;
    if (alive) m.cursor->close(st.get());
    if (alive && !st.failed()) m.cursor.forget();  // close() ended it
    // All local state is cleared before the status is checked, so if closing fails and this
    // throws, the object is already without a cursor.
    m.cursor.reset();
    st.check(ownerPath_);
}

// Unlike close(), this ignores server errors and does not unregister the statement from its
// transaction, so the caller has to take care of the registration, as the destructor does.
void DbStatement::closeCursorQuietly() {
    Impl& m = *impl_;
    m.singletonPending = false;
    m.cursorTransaction = nullptr;
    if (!m.cursor) return;
    if (m.state && m.state->attachment) {
        detail::Status st;
        m.cursor->close(st.get());
        if (!st.failed()) m.cursor.forget();  // close() ended it
    }
    m.cursor.reset();
}

const std::vector<FieldInfo>& DbStatement::fields() const { return impl_->fields; }

bool DbStatement::fetch(std::vector<common::Value>& row) {
    Impl& m = *impl_;
    // The single row of a non-select is already in the buffer. It is handed out once; the next
    // call finds no cursor and returns false, so a fetch loop ends the same way as for a select.
    if (m.singletonPending) {
        m.singletonPending = false;
        decodeRow(m, ownerPath_, row);
        return true;
    }
    if (!open()) {
        if (m.statement && !m.select) return false;
        throw detail::layerError(ownerPath_, "Cursor not open");
    }
    detail::Status& st = *m.fetchStatus;
    // The same status object serves all fetches, so an error from an earlier call must be removed
    // first.
    st.reset();
    const int r = m.cursor->fetchNext(st.get(), m.outBuffer.data());
    st.check(ownerPath_);
    // The end of the rows leaves the cursor open and registered until close() or the next
    // execute().
    if (r != IStatus::RESULT_OK) return false;
    decodeRow(m, ownerPath_, row);
    return true;
}

}  // namespace sqlc::db
