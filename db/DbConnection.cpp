// Attach, detach, create and drop a database; information items.
#include "db/DbConnection.h"

#include <algorithm>
#include <cstring>

#include "common/CodePage.h"
#include "common/TextUtil.h"
#include "db/CreateDatabase.h"
#include "db/DbImpl.h"
#include "db/StatementText.h"

namespace sqlc::db {
namespace {

using Firebird::IXpbBuilder;

// Database parameter names of the parameter lines, with or without the
// "isc_dpb_" prefix, case ignored.
struct DpbName {
    const char* name;
    unsigned char tag;
    bool isInt;
};
constexpr DpbName kDpbNames[] = {
    {"user_name", isc_dpb_user_name, false},
    {"user", isc_dpb_user_name, false},
    {"password", isc_dpb_password, false},
    {"lc_ctype", isc_dpb_lc_ctype, false},
    {"sql_role_name", isc_dpb_sql_role_name, false},
    {"num_buffers", isc_dpb_num_buffers, true},
    {"sql_dialect", isc_dpb_sql_dialect, true},
    {"connect_timeout", isc_dpb_connect_timeout, true},
    {"force_write", isc_dpb_force_write, true},
    {"no_garbage_collect", isc_dpb_no_garbage_collect, true},
};

// Splits "name=value" into a lower-case name (prefix "isc_dpb_" removed) and
// the value as written.
bool splitLine(const std::string& line, std::string& name, std::string& value) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    name = common::asciiLower(common::trim(std::string_view(line).substr(0, eq)));
    if (name.rfind("isc_dpb_", 0) == 0) name.erase(0, 8);
    value = line.substr(eq + 1);
    return true;
}

}  // namespace

DbConnection::DbConnection(std::string ownerPath)
    : ownerPath_(std::move(ownerPath)), impl_(std::make_unique<Impl>()) {}

DbConnection::~DbConnection() {
    // No error can be reported from here: end the transactions and detach
    // without raising, then let the transactions forget this connection.
    for (DbTransaction* t : std::vector<DbTransaction*>(transactions_)) t->abandon();
    const std::lock_guard lock(impl_->cancelMutex);
    if (Firebird::IAttachment* att = impl_->attachment()) {
        detail::Status st;
        att->detach(st.get());
        if (st.failed()) att->release();
        impl_->state->attachment = nullptr;
    }
    // Every transaction whose database this is has registered here.
    for (DbTransaction* t : transactions_) t->database_ = nullptr;
}

void DbConnection::cancelOperation() {
    // Never waits: while the attachment is being handed over or detached
    // there is no call left to cancel.
    std::unique_lock lock(impl_->cancelMutex, std::try_to_lock);
    if (!lock.owns_lock()) return;
    Firebird::IAttachment* att = impl_->attachment();
    if (!att) return;
    detail::Status st;
    // A cancel that arrives after the call ended is refused by the server
    // ("nothing to cancel"); there is nothing to report then.
    att->cancelOperation(st.get(), fb_cancel_raise);
}

void DbConnection::setClientLibraryName(const std::string& name) {
    detail::setClientLibraryName(name);
}

std::string DbConnection::clientLibraryName() { return detail::clientLibraryName(); }

void DbConnection::setDatabaseName(const std::string& name) {
    if (name == databaseName_) return;
    if (connected())
        throw detail::layerError(ownerPath_, "Cannot change the database name while connected");
    databaseName_ = name;
}

void DbConnection::setParam(const std::string& name, const std::string& value) {
    const std::string wanted = common::asciiLower(name);
    for (auto& line : params_) {
        std::string n, v;
        if (splitLine(line, n, v) && n == wanted) {
            line = name + "=" + value;
            return;
        }
    }
    params_.push_back(name + "=" + value);
}

std::string DbConnection::param(const std::string& name) const {
    const std::string wanted = common::asciiLower(name);
    for (const auto& line : params_) {
        std::string n, v;
        if (splitLine(line, n, v) && n == wanted) return v;
    }
    return {};
}

void DbConnection::setSqlDialect(int dialect) { sqlDialect_ = dialect; }

bool DbConnection::connected() const { return impl_->attachment() != nullptr; }

void DbConnection::registerTransaction(DbTransaction* t) {
    if (std::find(transactions_.begin(), transactions_.end(), t) == transactions_.end())
        transactions_.push_back(t);
}

void DbConnection::unregisterTransaction(DbTransaction* t) {
    transactions_.erase(std::remove(transactions_.begin(), transactions_.end(), t),
                        transactions_.end());
}

void DbConnection::open() {
    if (connected()) return;
    const std::string named(common::trim(param("lc_ctype")));
    if (!named.empty()) {
        attached(attach(named));
        const common::Charset* set = common::Charset::find(named);
        charset_ = set ? set : &common::Charset::legacy();
        return;
    }
    // No character set named: UTF8, which carries every character, unless the
    // database's own default is NONE. Such a database holds the bytes a
    // Windows-1254 program wrote: it is read and written in WIN1254, as it
    // always was.
    attached(attach("UTF8"));
    charset_ = &common::Charset::utf8();
    bool none = false;
    try {
        none = defaultCharacterSetIsNone();
    } catch (...) {
        close();
        throw;
    }
    if (none) {
        Firebird::IAttachment* legacy = attach(std::string(common::kLegacyCharsetName));
        close();
        attached(legacy);
        charset_ = &common::Charset::legacy();
    }
}

void DbConnection::refuseNulBytes(const std::vector<std::string_view>& parameters) const {
    // The client library reads the file name and every text of the
    // parameter block as C strings: a NUL byte would cut them short, and the
    // attachment would go to another file or with another password.
    if (common::holdsNul(databaseName_))
        throw detail::layerError(ownerPath_, "The database name holds a NUL byte");
    for (const std::string_view text : parameters) {
        if (common::holdsNul(text))
            throw detail::layerError(ownerPath_, "A connection parameter holds a NUL byte");
    }
}

Firebird::IAttachment* DbConnection::attach(const std::string& characterSet) {
    std::vector<std::string_view> parameters(params_.begin(), params_.end());
    parameters.push_back(characterSet);
    refuseNulBytes(parameters);
    const detail::Client& c = detail::loadClient();
    detail::Status st;
    detail::Ref<IXpbBuilder> dpb(c.util->getXpbBuilder(st.get(), IXpbBuilder::DPB, nullptr, 0));
    st.check(ownerPath_);
    for (const auto& line : params_) {
        std::string name, value;
        if (!splitLine(line, name, value)) continue;  // not a "name=value" line
        if (name == "lc_ctype") continue;             // the set chosen above
        for (const auto& d : kDpbNames) {
            if (name != d.name) continue;
            if (d.isInt)
                dpb->insertInt(st.get(), d.tag, std::atoi(value.c_str()));
            else
                dpb->insertString(st.get(), d.tag, value.c_str());
            st.check(ownerPath_);
            break;
        }
    }
    dpb->insertString(st.get(), isc_dpb_lc_ctype, characterSet.c_str());
    st.check(ownerPath_);
    // File names on this system are UTF-8: the name is passed so and flagged.
    dpb->insertTag(st.get(), isc_dpb_utf8_filename);
    st.check(ownerPath_);
    Firebird::IAttachment* att = c.provider->attachDatabase(
        st.get(), databaseName_.c_str(), dpb->getBufferLength(st.get()), dpb->getBuffer(st.get()));
    st.check(ownerPath_);
    return att;
}

bool DbConnection::defaultCharacterSetIsNone() {
    Firebird::IAttachment* att = impl_->attachment();
    detail::Status st;
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                 isc_tpb_rec_version};
    detail::Ref<Firebird::ITransaction> tra(att->startTransaction(st.get(), sizeof tpb, tpb));
    st.check(ownerPath_);
    const char* sql =
        "SELECT CAST(COALESCE(RDB$CHARACTER_SET_NAME, 'NONE') AS VARCHAR(63)) FROM RDB$DATABASE";
    detail::Ref<Firebird::IResultSet> cursor(
        att->openCursor(st.get(), tra.get(), 0, sql, 3, nullptr, nullptr, nullptr, nullptr, 0));
    st.check(ownerPath_);
    detail::Ref<Firebird::IMessageMetadata> meta(cursor->getMetadata(st.get()));
    st.check(ownerPath_);
    std::vector<unsigned char> row(meta->getMessageLength(st.get()));
    const unsigned offset = meta->getOffset(st.get(), 0);
    st.check(ownerPath_);
    std::string name = "NONE";
    if (cursor->fetchNext(st.get(), row.data()) == Firebird::IStatus::RESULT_OK) {
        uint16_t length = 0;
        std::memcpy(&length, row.data() + offset, sizeof length);
        name.assign(reinterpret_cast<const char*>(row.data() + offset + 2), length);
    }
    st.check(ownerPath_);
    cursor->close(st.get());
    if (!st.failed()) cursor.forget();
    tra->commit(st.get());
    if (!st.failed()) tra.forget();
    return common::trim(name) == "NONE";
}

const common::Charset& DbConnection::connectionCharset() const {
    if (connected() && charset_) return *charset_;
    const common::Charset* named = common::Charset::find(common::trim(param("lc_ctype")));
    return named ? *named : common::Charset::utf8();
}

void DbConnection::attached(Firebird::IAttachment* att) {
    {
        const std::lock_guard lock(impl_->cancelMutex);
        impl_->state = std::make_shared<detail::AttachState>();
        impl_->state->attachment = att;
    }
    // Lower the dialect to the database's own (1 when it reports none).
    const unsigned char items[] = {isc_info_db_sql_dialect, isc_info_end};
    unsigned char buffer[32] = {};
    detail::Status st;
    att->getInfo(st.get(), sizeof items, items, sizeof buffer, buffer);
    int dbDialect = 1;
    if (!st.failed() && buffer[0] == isc_info_db_sql_dialect) {
        const int len = static_cast<int>(detail::littleEndian(buffer + 1, 2));
        if (len > 0 && len <= 8)
            dbDialect = static_cast<int>(detail::littleEndian(buffer + 3, len));
        if (dbDialect <= 0) dbDialect = 1;
    }
    if (dbDialect < sqlDialect_) sqlDialect_ = dbDialect;
}

void DbConnection::endTransactions() {
    for (DbTransaction* t : std::vector<DbTransaction*>(transactions_))
        if (t->inTransaction()) t->rollback();
}

void DbConnection::close() {
    if (!connected()) return;
    endTransactions();
    const std::lock_guard lock(impl_->cancelMutex);
    detail::Status st;
    impl_->attachment()->detach(st.get());
    st.check(ownerPath_);
    impl_->state->attachment = nullptr;
    impl_->state.reset();
}

void DbConnection::createDatabase() {
    // The clause lines are read into their parts like a statement.
    std::string statement = "CREATE DATABASE " + quotedLiteral(databaseName_);
    for (const auto& line : params_) statement += ' ' + line;
    CreateDatabaseParts parts = parseCreateDatabase(statement);
    parts.fileName = databaseName_;
    createDatabase(parts);
}

void DbConnection::createDatabase(const CreateDatabaseParts& parts) {
    if (connected())
        throw detail::layerError(ownerPath_, "Cannot create a database while connected");
    const detail::Client& c = detail::loadClient();
    if (parts.fileName.empty()) throw detail::layerError(ownerPath_, "No database file named");
    setDatabaseName(parts.fileName);
    std::vector<std::string_view> parameters;
    for (const std::optional<std::string>* text :
         {&parts.user, &parts.password, &parts.role, &parts.names}) {
        if (*text) parameters.push_back(**text);
    }
    refuseNulBytes(parameters);
    detail::Status st;
    // The attachment's items, a password included, go in the parameter block:
    // never into statement text.
    detail::Ref<IXpbBuilder> dpb(c.util->getXpbBuilder(st.get(), IXpbBuilder::DPB, nullptr, 0));
    st.check(ownerPath_);
    dpb->insertInt(st.get(), isc_dpb_sql_dialect, sqlDialect_);
    if (parts.user) dpb->insertString(st.get(), isc_dpb_user_name, parts.user->c_str());
    if (parts.password) dpb->insertString(st.get(), isc_dpb_password, parts.password->c_str());
    if (parts.role) dpb->insertString(st.get(), isc_dpb_sql_role_name, parts.role->c_str());
    if (parts.names) dpb->insertString(st.get(), isc_dpb_lc_ctype, parts.names->c_str());
    if (parts.pageSize > 0) dpb->insertInt(st.get(), isc_dpb_page_size, parts.pageSize);
    // File names on this system are UTF-8: the name is passed so and flagged.
    dpb->insertTag(st.get(), isc_dpb_utf8_filename);
    st.check(ownerPath_);
    Firebird::IAttachment* att = c.provider->createDatabase(
        st.get(), databaseName_.c_str(), dpb->getBufferLength(st.get()), dpb->getBuffer(st.get()));
    st.check(ownerPath_);
    // The new attachment's set is the one SET NAMES names, NONE without it.
    const common::Charset* names = parts.names ? common::Charset::find(*parts.names) : nullptr;
    if (!names) names = common::Charset::find("NONE");
    // What only the engine reads from the statement (the default character
    // set, secondary files …) it is given as a statement of its own, without
    // the attachment's items, in a transaction on the new database.
    const std::string statement = engineStatement(parts);
    if (!statement.empty()) {
        std::string wire;
        std::optional<TextNotCarried> lacking = encodeStatement(statement, *names, wire);
        if (!lacking) {
            const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency};
            detail::Ref<Firebird::ITransaction> tra(
                att->startTransaction(st.get(), sizeof tpb, tpb));
            if (!st.failed()) {
                att->execute(st.get(), tra.get(), static_cast<unsigned>(wire.size()), wire.c_str(),
                             static_cast<unsigned>(sqlDialect_), nullptr, nullptr, nullptr,
                             nullptr);
            }
            if (!st.failed()) {
                tra->commit(st.get());
                if (!st.failed()) tra.forget();  // commit() ended it
            } else if (tra) {
                detail::Status undone;
                tra->rollback(undone.get());
                if (!undone.failed()) tra.forget();  // rollback() ended it
            }
        }
        if (lacking || st.failed()) {
            // The half-made database goes again.
            detail::Status dropped;
            att->dropDatabase(dropped.get());
            if (dropped.failed()) att->release();
            if (lacking) throw TextNotCarriedError(statement, std::move(*lacking));
            st.check(ownerPath_);
        }
    }
    attached(att);
    charset_ = names;
}

void DbConnection::dropDatabase() {
    if (!connected()) throw detail::layerError(ownerPath_, "Database not connected");
    endTransactions();
    const std::lock_guard lock(impl_->cancelMutex);
    detail::Status st;
    impl_->attachment()->dropDatabase(st.get());
    st.check(ownerPath_);
    impl_->state->attachment = nullptr;
    impl_->state.reset();
}

std::vector<unsigned char> DbConnection::info(unsigned char item) {
    if (!connected()) throw detail::layerError(ownerPath_, "Database not connected");
    const unsigned char items[] = {item, isc_info_end};
    std::vector<unsigned char> buffer(4096);
    while (true) {
        detail::Status st;
        impl_->attachment()->getInfo(st.get(), sizeof items, items,
                                     static_cast<unsigned>(buffer.size()), buffer.data());
        st.check(ownerPath_);
        if (buffer[0] != isc_info_truncated || buffer.size() >= (1u << 24)) break;
        buffer.assign(buffer.size() * 4, 0);
    }
    if (buffer[0] != item)
        throw detail::layerError(ownerPath_, "The database did not answer the information item " +
                                                 std::to_string(int(item)));
    const size_t len = static_cast<size_t>(detail::littleEndian(buffer.data() + 1, 2)) & 0xFFFF;
    return std::vector<unsigned char>(buffer.begin() + 3,
                                      buffer.begin() + 3 + std::min(len, buffer.size() - 3));
}

int64_t DbConnection::infoInteger(DbInfoItem item) {
    const auto data = info(static_cast<unsigned char>(item));
    const int len = static_cast<int>(std::min<size_t>(data.size(), 8));
    return detail::littleEndian(data.data(), len);
}

std::vector<std::string> DbConnection::infoTableCounts(DbInfoItem item) {
    const auto data = info(static_cast<unsigned char>(item));
    // Entries of a relation id (2 bytes) and a count of 4 bytes, or of 8 bytes
    // when a count has outgrown 32 bits and the length shows it.
    const size_t stride = (data.size() % 6 != 0 && data.size() % 10 == 0) ? 10 : 6;
    std::vector<std::string> lines;
    for (size_t p = 0; p + stride <= data.size(); p += stride) {
        const int64_t id = detail::littleEndian(data.data() + p, 2) & 0xFFFF;
        const int64_t count = detail::littleEndian(data.data() + p + 2, int(stride - 2));
        lines.push_back(std::to_string(id) + "=" + std::to_string(count));
    }
    return lines;
}

}  // namespace sqlc::db
