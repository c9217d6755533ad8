// Attach, detach, create and drop a database; information items.
#include "db/DbConnection.h"

#include <algorithm>

#include "common/CodePage.h"
#include "common/TextUtil.h"
#include "db/DbImpl.h"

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
    const detail::Client& c = detail::loadClient();
    detail::Status st;
    detail::Ref<IXpbBuilder> dpb(c.util->getXpbBuilder(st.get(), IXpbBuilder::DPB, nullptr, 0));
    st.check(ownerPath_);
    for (const auto& line : params_) {
        std::string name, value;
        if (!splitLine(line, name, value)) continue;  // not a "name=value" line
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
    // The name is held in code page 1254; file names on this system are UTF-8,
    // so it is passed as UTF-8 and flagged as such.
    dpb->insertTag(st.get(), isc_dpb_utf8_filename);
    st.check(ownerPath_);
    const std::string fileName = common::cp1254ToUtf8(databaseName_);
    Firebird::IAttachment* att = c.provider->attachDatabase(
        st.get(), fileName.c_str(), dpb->getBufferLength(st.get()), dpb->getBuffer(st.get()));
    st.check(ownerPath_);
    attached(att);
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
    if (connected())
        throw detail::layerError(ownerPath_, "Cannot create a database while connected");
    std::string sql = "CREATE DATABASE '" + databaseName_ + "' ";
    for (size_t i = 0; i < params_.size(); ++i) {
        if (i) sql += ' ';
        sql += params_[i];
    }
    // The client reads the statement in the system's character set (UTF-8 here),
    // so the name and clauses held in code page 1254 are passed as UTF-8.
    sql = common::cp1254ToUtf8(sql);
    const detail::Client& c = detail::loadClient();
    detail::Status st;
    FB_BOOLEAN isCreate = FB_FALSE;
    Firebird::IAttachment* att =
        c.util->executeCreateDatabase(st.get(), static_cast<unsigned>(sql.size()), sql.c_str(),
                                      static_cast<unsigned>(sqlDialect_), &isCreate);
    st.check(ownerPath_);
    if (!att) throw detail::layerError(ownerPath_, "The statement did not create a database");
    attached(att);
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
