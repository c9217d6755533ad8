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

namespace sqlc::db {
namespace {

using Firebird::IMessageMetadata;
using Firebird::IStatus;

constexpr unsigned kCharsetNone = 0;
constexpr unsigned kCharsetOctets = 1;
constexpr int kDaysMjdTo1899 = 15018;  // 1858-11-17 .. 1899-12-30
constexpr int kBlobSubTypeText = 1;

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
    switch (v.kind()) {
        case K::Text8:
            out = v.asText8();
            return true;
        case K::Bytes:
            out = v.get<common::Bytes>().data;
            return true;
        case K::Text16:
            out = common::fromUtf16(v.asText16());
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
            out = common::fixedPointText(v.get<common::Currency>().scaled, 4, 4);
            return true;
        default:
            return false;
    }
}

// How one parameter travels in the input message.
struct ParamPlan {
    bool isNull = false;
    bool blob = false;  // native blob: a blob is created with `bytes`
    unsigned type = 0;  // SQL_* without the nullable bit
    unsigned length = 0;
    int scale = 0;
    unsigned charSet = 0;
    std::string bytes;  // text, bytes or blob contents
};

template <class F>
void releaseIf(F*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}

std::string readBlob(DbStatement::Impl& m, const std::string& ownerPath, const ISC_QUAD& id) {
    detail::Status st;
    ISC_QUAD blobId = id;
    Firebird::IBlob* blob =
        m.state->attachment->openBlob(st.get(), m.readTransaction, &blobId, 0, nullptr);
    st.check(ownerPath);
    std::string data;
    char segment[32768];
    while (true) {
        unsigned got = 0;
        const int r = blob->getSegment(st.get(), sizeof segment, segment, &got);
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) {
            data.append(segment, got);
            continue;
        }
        if (r == IStatus::RESULT_NO_DATA) break;
        blob->release();
        st.check(ownerPath);
        throw detail::layerError(ownerPath, "Reading a blob failed");
    }
    blob->close(st.get());
    if (st.failed()) blob->release();
    st.check(ownerPath);
    return data;
}

void decodeRow(DbStatement::Impl& m, const std::string& ownerPath,
               std::vector<common::Value>& row) {
    const unsigned char* buf = m.outBuffer.data();
    row.resize(m.columns.size());
    for (size_t i = 0; i < m.columns.size(); ++i) {
        const OutputColumn& c = m.columns[i];
        if (load<int16_t>(buf + c.nullOffset) != 0 || c.type == SQL_NULL) {
            row[i] = common::Value::null();
            continue;
        }
        const unsigned char* d = buf + c.offset;
        switch (c.type) {
            case SQL_SHORT:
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
                row[i] = common::Date{common::serialFromDay(0, load<ISC_TIME>(d))};
                break;
            case SQL_TIMESTAMP:
                row[i] = dateFromIsc(load<ISC_DATE>(d), load<ISC_TIME>(d + 4));
                break;
            case SQL_BOOLEAN:
                row[i] = common::Value(*d != 0);
                break;
            case SQL_TEXT: {
                std::string s(reinterpret_cast<const char*>(d), c.length);
                row[i] = c.charSet == kCharsetOctets ? common::Value(common::Bytes{std::move(s)})
                                                     : common::Value(std::move(s));
                break;
            }
            case SQL_VARYING: {
                const uint16_t len = load<uint16_t>(d);
                std::string s(reinterpret_cast<const char*>(d + 2), len);
                row[i] = c.charSet == kCharsetOctets ? common::Value(common::Bytes{std::move(s)})
                                                     : common::Value(std::move(s));
                break;
            }
            case SQL_BLOB: {
                std::string s = readBlob(m, ownerPath, load<ISC_QUAD>(d));
                row[i] = c.subType == kBlobSubTypeText ? common::Value(std::move(s))
                                                       : common::Value(common::Bytes{std::move(s)});
                break;
            }
            default:
                row[i] = common::Value::null();
                break;  // arrays are not read
        }
    }
}

}  // namespace

DbStatement::DbStatement(std::string ownerPath)
    : ownerPath_(std::move(ownerPath)), impl_(std::make_unique<Impl>()) {}

DbStatement::~DbStatement() {
    if (impl_->cursorTransaction) impl_->cursorTransaction->unregisterStatement(this);
    closeCursorQuietly();
    if (impl_->statement && impl_->state && impl_->state->attachment) {
        detail::Status st;
        impl_->statement->free(st.get());
        if (!st.failed()) impl_->statement = nullptr;
    }
    releaseIf(impl_->statement);
    releaseIf(impl_->inMeta);
    releaseIf(impl_->outMeta);
}

void DbStatement::setDatabase(DbConnection* db) {
    if (db == database_) return;
    unprepare();
    database_ = db;
}

void DbStatement::setTransaction(DbTransaction* t) {
    if (t == transaction_) return;
    close();
    transaction_ = t;
}

void DbStatement::setSql(std::string sql) {
    close();
    unprepare();
    sql_ = std::move(sql);
}

DbConnection& DbStatement::connection() const {
    if (database_) return *database_;
    if (transaction_ && transaction_->defaultDatabase()) return *transaction_->defaultDatabase();
    throw detail::layerError(ownerPath_, "No database assigned");
}

DbTransaction& DbStatement::activeTransaction() const {
    DbTransaction* t = transaction_ ? transaction_ : connection().defaultTransaction();
    if (!t) throw detail::layerError(ownerPath_, "No transaction assigned");
    if (!t->inTransaction()) throw detail::layerError(ownerPath_, "Transaction is not active");
    return *t;
}

void DbStatement::dropStaleHandles() const {
    if (!impl_->statement || (impl_->state && impl_->state->attachment)) return;
    // The attachment is gone: every handle of this statement is dead.
    if (impl_->cursorTransaction)
        impl_->cursorTransaction->unregisterStatement(const_cast<DbStatement*>(this));
    impl_->cursorTransaction = nullptr;
    releaseIf(impl_->cursor);
    releaseIf(impl_->statement);
    releaseIf(impl_->inMeta);
    releaseIf(impl_->outMeta);
    impl_->state.reset();
    impl_->fields.clear();
    impl_->columns.clear();
    impl_->paramNames.clear();
    impl_->params.clear();
    impl_->singletonPending = false;
}

void DbStatement::prepare() {
    close();
    unprepare();
    if (common::isBlank(sql_))
        throw DatabaseError("Can't Prepare " + ownerPath_ + " , because  query is empty");
    DbConnection& db = connection();
    if (!db.connected()) throw detail::layerError(ownerPath_, "Database not connected");
    DbTransaction& tr = activeTransaction();

    ParsedSql parsed;
    if (paramCheck_)
        parsed = replaceNamedParams(sql_);
    else
        parsed.text = sql_;

    detail::Status st;
    Impl& m = *impl_;
    m.statement = db.impl().attachment()->prepare(
        st.get(), tr.impl().transaction, static_cast<unsigned>(parsed.text.size()),
        parsed.text.c_str(), static_cast<unsigned>(db.sqlDialect()),
        Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    st.check(ownerPath_);
    m.state = db.impl().state;
    try {
        m.statementType = m.statement->getType(st.get());
        st.check(ownerPath_);
        const unsigned flags = m.statement->getFlags(st.get());
        st.check(ownerPath_);
        m.select = (flags & Firebird::IStatement::FLAG_HAS_CURSOR) != 0 ||
                   m.statementType == isc_info_sql_stmt_select ||
                   m.statementType == isc_info_sql_stmt_select_for_upd;
        m.inMeta = m.statement->getInputMetadata(st.get());
        st.check(ownerPath_);
        m.outMeta = m.statement->getOutputMetadata(st.get());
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
            FieldInfo f;
            f.name = m.outMeta->getAlias(st.get(), i);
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
        m.paramNames = std::move(parsed.names);
        m.paramNames.resize(inCount);
        m.params.assign(inCount, common::Value::null());
    } catch (...) {
        unprepare();
        throw;
    }
}

bool DbStatement::prepared() const {
    dropStaleHandles();
    return impl_->statement != nullptr;
}

void DbStatement::unprepare() {
    close();
    Impl& m = *impl_;
    if (m.statement && m.state && m.state->attachment) {
        detail::Status st;
        m.statement->free(st.get());
        if (!st.failed()) m.statement = nullptr;  // free() released it
    }
    releaseIf(m.statement);
    releaseIf(m.inMeta);
    releaseIf(m.outMeta);
    m.state.reset();
    m.fields.clear();
    m.columns.clear();
    m.outBuffer.clear();
    m.paramNames.clear();
    m.params.clear();
    m.select = false;
    m.statementType = 0;
    m.singletonPending = false;
}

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

void DbStatement::setParam(int index, const common::Value& value) {
    paramName(index);  // range check
    impl_->params[static_cast<size_t>(index)] = value;
}

void DbStatement::setParamBytes(int index, std::string_view bytes) {
    setParam(index, common::Value(common::Bytes{std::string(bytes)}));
}

void DbStatement::clearParams() {
    for (auto& p : impl_->params) p = common::Value::null();
}

void DbStatement::execute() {
    if (!prepared()) prepare();
    close();
    DbTransaction& tr = activeTransaction();
    Impl& m = *impl_;
    m.affectedRows = -1;
    Firebird::ITransaction* tra = tr.impl().transaction;
    Firebird::IAttachment* att = m.state->attachment;
    const detail::Client& client = detail::client();
    detail::Status st;

    // The input message: each parameter in a type fitting its value; the
    // server converts it to the parameter's own type.
    IMessageMetadata* inMeta = nullptr;
    std::vector<unsigned char> inBuffer;
    struct MetaGuard {
        IMessageMetadata*& p;
        ~MetaGuard() {
            if (p) p->release();
        }
    } inGuard{inMeta};
    const unsigned count = static_cast<unsigned>(m.params.size());
    if (count > 0) {
        std::vector<ParamPlan> plans(count);
        Firebird::IMetadataBuilder* builder = m.inMeta->getBuilder(st.get());
        st.check(ownerPath_);
        struct BuilderGuard {
            Firebird::IMetadataBuilder* b;
            ~BuilderGuard() { b->release(); }
        } bGuard{builder};
        for (unsigned i = 0; i < count; ++i) {
            ParamPlan& p = plans[i];
            const common::Value& v = m.params[i];
            const unsigned nType = m.inMeta->getType(st.get(), i) & ~1u;
            const unsigned nCharSet = m.inMeta->getCharSet(st.get(), i);
            st.check(ownerPath_);
            const bool nativeText = nType == SQL_TEXT || nType == SQL_VARYING;
            using K = common::Value::Kind;
            p.isNull = v.kind() == K::Null || v.kind() == K::Empty;
            if (p.isNull) {
                builder->setType(st.get(), i, m.inMeta->getType(st.get(), i) | 1u);
                st.check(ownerPath_);
                continue;
            }
            if (nType == SQL_BLOB) {
                if (!blobBytes(v, p.bytes))
                    throw detail::layerError(ownerPath_, "Parameter " + std::to_string(i) +
                                                             " cannot take this value as a blob");
                p.blob = true;
                p.type = SQL_BLOB;
                p.length = sizeof(ISC_QUAD);
                builder->setType(st.get(), i, SQL_BLOB | 1u);
                st.check(ownerPath_);
                continue;
            }
            switch (v.kind()) {
                case K::Text8:
                case K::Text16:
                case K::Bytes:
                    p.type = SQL_VARYING;
                    p.bytes = v.kind() == K::Text8   ? v.asText8()
                              : v.kind() == K::Bytes ? v.get<common::Bytes>().data
                                                     : common::fromUtf16(v.asText16());
                    p.length = std::max<unsigned>(1, static_cast<unsigned>(p.bytes.size()));
                    p.charSet = nativeText ? nCharSet
                                           : (v.kind() == K::Bytes ? kCharsetOctets : kCharsetNone);
                    break;
                case K::Int32:
                    p.type = SQL_LONG;
                    p.length = 4;
                    break;
                case K::Int64:
                    p.type = SQL_INT64;
                    p.length = 8;
                    break;
                case K::Double:
                    p.type = SQL_DOUBLE;
                    p.length = 8;
                    break;
                case K::Bool:
                    p.type = SQL_BOOLEAN;
                    p.length = 1;
                    break;
                case K::Decimal:
                    p.type = SQL_INT64;
                    p.length = 8;
                    p.scale = -v.get<common::Decimal>().scale;
                    break;
                case K::Currency:
                    p.type = SQL_INT64;
                    p.length = 8;
                    p.scale = -4;
                    break;
                case K::Date:
                case K::TimeStamp:
                    p.type = SQL_TIMESTAMP;
                    p.length = 8;
                    break;
                default:
                    break;
            }
            builder->setType(st.get(), i, p.type | 1u);
            builder->setLength(st.get(), i, p.length);
            builder->setScale(st.get(), i, p.scale);
            if (p.type == SQL_VARYING) builder->setCharSet(st.get(), i, p.charSet);
            st.check(ownerPath_);
        }
        inMeta = builder->getMetadata(st.get());
        st.check(ownerPath_);
        inBuffer.assign(inMeta->getMessageLength(st.get()), 0);
        st.check(ownerPath_);
        for (unsigned i = 0; i < count; ++i) {
            const ParamPlan& p = plans[i];
            const unsigned off = inMeta->getOffset(st.get(), i);
            const unsigned nullOff = inMeta->getNullOffset(st.get(), i);
            st.check(ownerPath_);
            unsigned char* d = inBuffer.data() + off;
            store<int16_t>(inBuffer.data() + nullOff, p.isNull ? -1 : 0);
            if (p.isNull) continue;
            const common::Value& v = m.params[i];
            using K = common::Value::Kind;
            if (p.blob) {
                ISC_QUAD id{};
                Firebird::IBlob* blob = att->createBlob(st.get(), tra, &id, 0, nullptr);
                st.check(ownerPath_);
                for (size_t pos = 0; pos < p.bytes.size() && !st.failed(); pos += 32768) {
                    const size_t n = std::min<size_t>(32768, p.bytes.size() - pos);
                    blob->putSegment(st.get(), static_cast<unsigned>(n), p.bytes.data() + pos);
                }
                if (st.failed()) {
                    blob->release();
                    st.check(ownerPath_);
                }
                blob->close(st.get());
                if (st.failed()) blob->release();
                st.check(ownerPath_);
                store(d, id);
                continue;
            }
            switch (v.kind()) {
                case K::Text8:
                case K::Text16:
                case K::Bytes:
                    store<uint16_t>(d, static_cast<uint16_t>(p.bytes.size()));
                    std::memcpy(d + 2, p.bytes.data(), p.bytes.size());
                    break;
                case K::Int32:
                    store<int32_t>(d, v.asInt32());
                    break;
                case K::Int64:
                    store<int64_t>(d, v.asInt64());
                    break;
                case K::Double:
                    store<double>(d, v.asDouble());
                    break;
                case K::Bool:
                    store<unsigned char>(d, v.asBool() ? 1 : 0);
                    break;
                case K::Decimal:
                    store<int64_t>(d, v.get<common::Decimal>().unscaled);
                    break;
                case K::Currency:
                    store<int64_t>(d, v.get<common::Currency>().scaled);
                    break;
                case K::Date: {
                    ISC_DATE date;
                    ISC_TIME time;
                    iscFromDate(v.get<common::Date>(), date, time);
                    store(d, date);
                    store(d + 4, time);
                    break;
                }
                case K::TimeStamp: {
                    const auto& t = v.get<common::TimeStamp>();
                    store(d, client.util->encodeDate(t.year, t.month, t.day));
                    store(d + 4, client.util->encodeTime(t.hour, t.minute, t.second, t.fraction));
                    break;
                }
                default:
                    break;
            }
        }
    }

    if (m.select) {
        m.cursor = m.statement->openCursor(st.get(), tra, inMeta, inBuffer.data(), m.outMeta, 0);
        st.check(ownerPath_);
        m.cursorTransaction = &tr;
        tr.registerStatement(this);
        m.readTransaction = tra;
        if (!m.fetchStatus) m.fetchStatus = std::make_unique<detail::Status>();
    } else {
        const bool hasOutput = !m.columns.empty();
        m.statement->execute(st.get(), tra, inMeta, inBuffer.data(), m.outMeta,
                             hasOutput ? m.outBuffer.data() : nullptr);
        st.check(ownerPath_);
        m.singletonPending = hasOutput;
        m.readTransaction = tra;
        if (m.statementType == isc_info_sql_stmt_insert ||
            m.statementType == isc_info_sql_stmt_update ||
            m.statementType == isc_info_sql_stmt_delete) {
            const ISC_UINT64 count = m.statement->getAffectedRecords(st.get());
            m.affectedRows = st.failed() ? -1 : static_cast<int64_t>(count);
        }
    }
}

int64_t DbStatement::affectedRows() const { return impl_->affectedRows; }

bool DbStatement::open() const {
    dropStaleHandles();
    return impl_->cursor != nullptr;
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
    if (!alive || st.failed()) m.cursor->release();
    m.cursor = nullptr;
    st.check(ownerPath_);
}

void DbStatement::closeCursorQuietly() {
    Impl& m = *impl_;
    m.singletonPending = false;
    m.cursorTransaction = nullptr;
    if (!m.cursor) return;
    const bool alive = m.state && m.state->attachment;
    if (alive) {
        detail::Status st;
        m.cursor->close(st.get());
        if (st.failed()) m.cursor->release();
    } else {
        m.cursor->release();
    }
    m.cursor = nullptr;
}

const std::vector<FieldInfo>& DbStatement::fields() const { return impl_->fields; }

bool DbStatement::fetch(std::vector<common::Value>& row) {
    Impl& m = *impl_;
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
    st.reset();
    const int r = m.cursor->fetchNext(st.get(), m.outBuffer.data());
    st.check(ownerPath_);
    if (r != IStatus::RESULT_OK) return false;
    decodeRow(m, ownerPath_, row);
    return true;
}

}  // namespace sqlc::db
