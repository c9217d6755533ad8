// Start, commit, commit retaining and roll back a transaction; hard ends
// close the cursors open in it.
#include "db/DbTransaction.h"

#include <algorithm>

#include "common/TextUtil.h"
#include "db/DbImpl.h"

namespace sqlc::db {
namespace {

using Firebird::IXpbBuilder;

// Transaction parameter words, with or without the "isc_tpb_" prefix, case ignored.
struct TpbWord {
    const char* word;
    unsigned char tag;
};
constexpr TpbWord kTpbWords[] = {
    {"consistency", isc_tpb_consistency},
    {"concurrency", isc_tpb_concurrency},
    {"read_committed", isc_tpb_read_committed},
    {"rec_version", isc_tpb_rec_version},
    {"no_rec_version", isc_tpb_no_rec_version},
    {"wait", isc_tpb_wait},
    {"nowait", isc_tpb_nowait},
    {"read", isc_tpb_read},
    {"write", isc_tpb_write},
    {"ignore_limbo", isc_tpb_ignore_limbo},
    {"autocommit", isc_tpb_autocommit},
    {"no_auto_undo", isc_tpb_no_auto_undo},
    {"restart_requests", isc_tpb_restart_requests},
};

// Reduces a parameter to the bare lower-case form that kTpbWords uses: " ISC_TPB_NoWait " becomes
// "nowait". The 8 is the length of "isc_tpb_", and the prefix is removed only at the very start.
std::string lowerWord(std::string_view s) {
    std::string r = common::asciiLower(common::trim(s));
    if (r.rfind("isc_tpb_", 0) == 0) r.erase(0, 8);
    return r;
}

}  // namespace

DbTransaction::DbTransaction(std::string ownerPath)
    : ownerPath_(std::move(ownerPath)), impl_(std::make_unique<Impl>()) {}

DbTransaction::~DbTransaction() {
    // abandon() empties statements_, so the list is copied first; the loop below still needs it to
    // clear the back pointers. A statement that meanwhile points to another transaction is left
    // alone.
    const std::vector<DbStatement*> registered = statements_;
    abandon();
    for (DbStatement* s : registered)
        if (s->transaction_ == this) s->transaction_ = nullptr;
    // The connection holds pointers to this object, both in its registry and possibly as its
    // default transaction; both have to go before the object does.
    if (database_) {
        database_->unregisterTransaction(this);
        if (database_->defaultTransaction() == this) database_->setDefaultTransaction(nullptr);
    }
}

void DbTransaction::setDefaultDatabase(DbConnection* db) {
    if (db == database_) return;
    // A started transaction belongs to the attachment it was started on, so the database may only
    // change between transactions. Null is accepted and leaves the transaction without a database.
    if (inTransaction())
        throw detail::layerError(ownerPath_, "Cannot change the database of an active transaction");
    if (database_) database_->unregisterTransaction(this);
    database_ = db;
    if (database_) database_->registerTransaction(this);
}

// Not a plain getter: when the shared AttachState shows that the attachment is gone, it releases
// the handle and resets the state, so the next start() begins afresh. The other methods rely on
// this check before they touch the handle.
bool DbTransaction::inTransaction() const {
    if (!impl_->transaction) return false;
    if (impl_->state && impl_->state->attachment) return true;
    // The attachment went away under it: the handle is dead.
    impl_->transaction->release();
    impl_->transaction = nullptr;
    impl_->state.reset();
    return false;
}

void DbTransaction::start() {
    if (inTransaction()) throw detail::layerError(ownerPath_, "Transaction is already active");
    if (!database_) throw detail::layerError(ownerPath_, "No database assigned");
    if (!database_->connected()) throw detail::layerError(ownerPath_, "Database not connected");
    const detail::Client& c = detail::client();
    detail::Status st;
    detail::Ref<IXpbBuilder> tpb(c.util->getXpbBuilder(st.get(), IXpbBuilder::TPB, nullptr, 0));
    st.check(ownerPath_);
    for (const auto& p : params_) {
        const std::string w = lowerWord(p);
        if (w.empty()) continue;
        if (w.rfind("lock_timeout", 0) == 0) {
            const size_t eq = w.find('=');
            // The only parameter with a number: in "lock_timeout=10" the "=" is at index 12 and
            // atoi reads the "10" after it.
            tpb->insertInt(st.get(), isc_tpb_lock_timeout,
                           eq == std::string::npos ? 0 : std::atoi(w.c_str() + eq + 1));
            st.check(ownerPath_);
            continue;
        }
        auto it = std::find_if(std::begin(kTpbWords), std::end(kTpbWords),
                               [&](const TpbWord& t) { return w == t.word; });
        if (it == std::end(kTpbWords))
            throw detail::layerError(ownerPath_, "Unknown transaction parameter \"" + p + "\"");
        tpb->insertTag(st.get(), it->tag);
        st.check(ownerPath_);
    }
    DbConnection::Impl& dbImpl = database_->impl();
    Firebird::ITransaction* tra = dbImpl.attachment()->startTransaction(
        st.get(), tpb->getBufferLength(st.get()), tpb->getBuffer(st.get()));
    st.check(ownerPath_);
    impl_->transaction = tra;
    // Shares the connection's AttachState rather than copying the attachment pointer, so a later
    // detach becomes visible to inTransaction().
    impl_->state = dbImpl.state;
}

void DbTransaction::commit() {
    if (!inTransaction()) throw detail::layerError(ownerPath_, "Transaction is not active");
    // Cursors are closed before the commit is tried. If the commit then fails, check() raises with
    // the handle still set: the transaction stays active, but its results are already closed.
    closeStatements();
    detail::Status st;
    impl_->transaction->commit(st.get());
    st.check(ownerPath_);
    // A successful commit frees the handle inside the client library, so it is only forgotten
    // here; releasing it as well would free it twice.
    impl_->transaction = nullptr;
    impl_->state.reset();
}

void DbTransaction::rollback() {
    if (!inTransaction()) throw detail::layerError(ownerPath_, "Transaction is not active");
    closeStatements();
    detail::Status st;
    impl_->transaction->rollback(st.get());
    st.check(ownerPath_);
    impl_->transaction = nullptr;
    impl_->state.reset();
}

void DbTransaction::commitRetaining() {
    if (!inTransaction()) throw detail::layerError(ownerPath_, "Transaction is not active");
    detail::Status st;
    // Handle, state and statements_ stay untouched, which is why open cursors survive this call
    // and not commit().
    impl_->transaction->commitRetaining(st.get());
    st.check(ownerPath_);
}

void DbTransaction::rollbackRetaining() {
    if (!inTransaction()) throw detail::layerError(ownerPath_, "Transaction is not active");
    detail::Status st;
    impl_->transaction->rollbackRetaining(st.get());
    st.check(ownerPath_);
}

// Does not call the server, because the statement has already ended the transaction there. With a
// `next` handle the shared state is kept, since the new transaction runs on the same attachment.
void DbTransaction::endedByStatement(Firebird::ITransaction* next) {
    closeStatements();
    impl_->transaction = next;
    if (!next) impl_->state.reset();
}

void DbTransaction::setActive(bool active) {
    if (active == inTransaction()) return;
    if (active)
        start();
    else
        rollback();
}

// Registering twice has no effect, so a statement is closed and notified once when the transaction
// ends.
void DbTransaction::registerStatement(DbStatement* s) {
    if (std::find(statements_.begin(), statements_.end(), s) == statements_.end())
        statements_.push_back(s);
}

void DbTransaction::unregisterStatement(DbStatement* s) {
    statements_.erase(std::remove(statements_.begin(), statements_.end(), s), statements_.end());
}

void DbTransaction::closeStatements() {
    // Close every cursor first, then tell their owners, who may look at the
    // transaction again.
    std::vector<DbStatement*> closing;
    // Swapping leaves statements_ empty before any callback runs, so a callback that registers or
    // unregisters a statement cannot disturb the loops.
    closing.swap(statements_);
    for (DbStatement* s : closing) s->closeCursorQuietly();
    for (DbStatement* s : closing)
        if (s->onClosedByTransaction) s->onClosedByTransaction();
}

// Unlike rollback(), this neither raises on a server error nor calls onClosedByTransaction.
void DbTransaction::abandon() {
    std::vector<DbStatement*> closing;
    closing.swap(statements_);
    for (DbStatement* s : closing) s->closeCursorQuietly();
    if (!inTransaction()) return;
    detail::Status st;
    impl_->transaction->rollback(st.get());
    // A failed rollback leaves the handle alive, so the reference is dropped by hand; a successful
    // one has already freed it.
    if (st.failed()) impl_->transaction->release();
    impl_->transaction = nullptr;
    impl_->state.reset();
}

}  // namespace sqlc::db
