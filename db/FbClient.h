// The Firebird client library, loaded by file name at the first connect, and
// the translation of its status vectors into DatabaseError. Internal to db/.
#pragma once

#include <firebird/Interface.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "db/DatabaseError.h"

namespace sqlc::db::detail {

// Entry points of one loaded client library.
struct Client {
    std::string libraryName;
    void* handle = nullptr;
    Firebird::IMaster* master = nullptr;
    Firebird::IProvider* provider = nullptr;
    Firebird::IUtil* util = nullptr;
    ISC_LONG (*sqlcode)(const ISC_STATUS*) = nullptr;
    void (*sqlInterprete)(short, ISC_SCHAR*, short) = nullptr;
    ISC_LONG (*interpret)(ISC_SCHAR*, unsigned int, const ISC_STATUS**) = nullptr;
};

// The file name of the client library: the one set by
// DbConnection::setClientLibraryName, else $SQLC_FBCLIENT_LIBRARY, else
// "libfbclient.so.2".
std::string clientLibraryName();
void setClientLibraryName(std::string name);

// Loads the library named by clientLibraryName() unless it is the one already
// loaded. Raises DatabaseError "Can't load library <name> " when it cannot be
// loaded or lacks an entry point; a library loaded before stays in use.
const Client& loadClient();
// The library loaded last; DatabaseError when none was loaded yet.
const Client& client();

// The state of one attachment, shared by the connection and the transactions
// and statements made on it: `attachment` becomes null when it detaches, which
// tells them that their handles are dead.
struct AttachState {
    Firebird::IAttachment* attachment = nullptr;
};

// Owns one interface of the client: releases a reference-counted one
// (statement, metadata, cursor, blob) or disposes of a disposable one (a
// parameter-block builder) when it goes. Calls that end an interface
// themselves on success (IStatement::free, IResultSet::close, IBlob::close)
// are followed by forget().
template <class T>
class Ref {
  public:
    Ref() = default;
    explicit Ref(T* p) : p_(p) {}
    Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) reset(std::exchange(other.p_, nullptr));
        return *this;
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { reset(); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // Drops the interface held (releasing it) and takes `p`.
    void reset(T* p = nullptr) {
        T* old = std::exchange(p_, p);
        if (!old) return;
        if constexpr (std::is_base_of_v<Firebird::IReferenceCounted, T>)
            old->release();
        else
            old->dispose();
    }
    // Lets go of the interface without releasing it: it ended itself.
    void forget() { p_ = nullptr; }

  private:
    T* p_ = nullptr;
};

// A status object of the client with the wrapper the C++ interface wants.
class Status {
  public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* get() { return &wrapper_; }
    bool failed() const;
    // Raises the composed DatabaseError when the last call failed.
    void check(const std::string& ownerPath);
    // Clears the error state for the next call.
    void reset() { wrapper_.init(); }

  private:
    Firebird::IStatus* status_;
    Firebird::CheckStatusWrapper wrapper_;
};

// The message of a server error:
// "<ownerPath>:\n<sqlText>.\n<line 1>.\n<line 2>.\n..." where each non-empty
// text gets a "." unless it ends with one already. No error number is added.
std::string composeErrorMessage(const std::string& ownerPath, const std::string& sqlText,
                                const std::vector<std::string>& statusLines);

// The DatabaseError for a status vector, with the server's text for its SQL
// code and its interpreted lines.
DatabaseError serverError(const std::string& ownerPath, const intptr_t* statusVector);

// An error of this layer itself: "<ownerPath>: <text>".
DatabaseError layerError(const std::string& ownerPath, const std::string& text);

// Owner path parts joined by "." leaving out empty ones.
std::string joinOwnerPath(const std::string& a, const std::string& b);

// Little-endian integer of 1 to 8 bytes, as in information buffers.
int64_t littleEndian(const unsigned char* p, int length);

}  // namespace sqlc::db::detail
