// The client-library state behind DbConnection, DbTransaction and
// DbStatement. Internal to db/.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/CodePage.h"
#include "common/Value.h"
#include "db/DbConnection.h"
#include "db/DbStatement.h"
#include "db/DbTransaction.h"
#include "db/FbClient.h"

namespace sqlc::db {

struct DbConnection::Impl {
    // Null while not connected; a new one for every attachment.
    std::shared_ptr<detail::AttachState> state;
    // Held while the attachment is handed over or detached and while another
    // thread asks it to cancel, so that a cancel never meets a freed attachment.
    std::mutex cancelMutex;

    Firebird::IAttachment* attachment() const { return state ? state->attachment : nullptr; }
};

struct DbTransaction::Impl {
    Firebird::ITransaction* transaction = nullptr;
    std::shared_ptr<detail::AttachState> state;  // the attachment it was started on
};

// One output column of a prepared statement: where its data and null flag lie
// in the message buffer and how to turn them into a Value.
struct OutputColumn {
    unsigned type = 0;  // SQL_* without the nullable bit
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charSet = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    const common::Charset* decoder = nullptr;  // nullptr: OCTETS, kept as bytes
    unsigned characters = 0;  // CHAR in a multi-byte set: declared length in characters
};

struct DbStatement::Impl {
    std::shared_ptr<detail::AttachState> state;  // the attachment it was prepared on
    const common::Charset* charset = nullptr;    // the connection's, at prepare
    detail::Ref<Firebird::IStatement> statement;
    detail::Ref<Firebird::IMessageMetadata> inMeta;
    detail::Ref<Firebird::IMessageMetadata> outMeta;
    detail::Ref<Firebird::IResultSet> cursor;
    DbTransaction* cursorTransaction = nullptr;  // where the open cursor is registered
    unsigned statementType = 0;
    bool select = false;
    std::vector<FieldInfo> fields;
    std::vector<OutputColumn> columns;
    std::vector<unsigned char> outBuffer;
    std::vector<std::string> paramNames;
    std::vector<common::Value> params;
    std::vector<bool> paramGiven;  // setParam or clearParams gave it a value since prepare
    int64_t affectedRows = -1;
    bool singletonPending = false;  // an executed non-select left one output row
    Firebird::ITransaction* readTransaction = nullptr;  // blobs of fetched rows are read in it
    std::unique_ptr<detail::Status> fetchStatus;
};

}  // namespace sqlc::db
