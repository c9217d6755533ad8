// Loading libfbclient by file name, and composing DatabaseError texts from
// the client's status vectors.
#include "db/FbClient.h"

#include <dlfcn.h>

#include <cstdlib>
#include <optional>

#include "common/CodePage.h"
#include "db/ClientLocale.h"

namespace sqlc::db::detail {
namespace {

constexpr const char* kDefaultLibrary = "libfbclient.so.2";

std::optional<std::string>& configuredName() {
    static std::optional<std::string> name;
    return name;
}

std::unique_ptr<Client>& loaded() {
    static std::unique_ptr<Client> c;
    return c;
}

DatabaseError cantLoad(const std::string& name) {
    return DatabaseError("Can't load library " + name + " ");
}

std::string withDot(const std::string& text) {
    if (text.empty() || text.back() == '.') return text;
    return text + ".";
}

}  // namespace

std::string clientLibraryName() {
    if (configuredName()) return *configuredName();
    const char* env = std::getenv("SQLC_FBCLIENT_LIBRARY");
    return env && *env ? std::string(env) : std::string(kDefaultLibrary);
}

void setClientLibraryName(std::string name) {
    if (name.empty())
        configuredName().reset();
    else
        configuredName() = std::move(name);
}

namespace {
// Refuses the shutdown the client library starts by itself on SIGINT and
// SIGTERM: it would end every attachment ("connection shutdown") and leave the
// program running with dead connections. The program handles those signals
// itself: it cancels the running call, rolls back and ends in order.
int refuseSignalShutdown(const int reason, const int, void*) {
    return reason == fb_shutrsn_signal ? 1 : 0;
}

using ShutdownCallback = ISC_STATUS (*)(ISC_STATUS*, FB_SHUTDOWN_CALLBACK, const int, void*);

void keepSignalsToTheProgram(void* handle) {
    auto registerCallback =
        reinterpret_cast<ShutdownCallback>(::dlsym(handle, "fb_shutdown_callback"));
    if (!registerCallback) return;  // a library without it shuts nothing down on signals
    ISC_STATUS_ARRAY status{};
    registerCallback(status, refuseSignalShutdown, fb_shut_confirmation, nullptr);
}
}  // namespace

const Client& loadClient() {
    const std::string name = clientLibraryName();
    if (loaded() && loaded()->libraryName == name) return *loaded();
    useClientLocale();

    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) throw cantLoad(name);
    auto c = std::make_unique<Client>();
    c->libraryName = name;
    c->handle = handle;
    using GetMaster = Firebird::IMaster* (*)();
    auto getMaster = reinterpret_cast<GetMaster>(::dlsym(handle, "fb_get_master_interface"));
    c->sqlcode = reinterpret_cast<decltype(c->sqlcode)>(::dlsym(handle, "isc_sqlcode"));
    c->sqlInterprete =
        reinterpret_cast<decltype(c->sqlInterprete)>(::dlsym(handle, "isc_sql_interprete"));
    c->interpret = reinterpret_cast<decltype(c->interpret)>(::dlsym(handle, "fb_interpret"));
    if (!getMaster || !c->sqlcode || !c->sqlInterprete || !c->interpret) {
        ::dlclose(handle);
        throw cantLoad(name);
    }
    keepSignalsToTheProgram(handle);
    c->master = getMaster();
    c->provider = c->master->getDispatcher();
    c->util = c->master->getUtilInterface();
    // A library loaded before is never closed: attachments made with it live on.
    loaded() = std::move(c);
    return *loaded();
}

const Client& client() {
    if (!loaded()) throw DatabaseError("The Firebird client library is not loaded");
    return *loaded();
}

Status::Status() : status_(client().master->getStatus()), wrapper_(status_) {}

Status::~Status() { status_->dispose(); }

bool Status::failed() const { return (wrapper_.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }

void Status::check(const std::string& ownerPath) {
    if (failed()) throw serverError(ownerPath, wrapper_.getErrors());
}

std::string composeErrorMessage(const std::string& ownerPath, const std::string& sqlText,
                                const std::vector<std::string>& statusLines) {
    std::string msg;
    if (!ownerPath.empty()) msg = ownerPath + ":\n";
    msg += withDot(sqlText);
    msg += "\n";
    for (const auto& line : statusLines) {
        msg += withDot(line);
        msg += "\n";
    }
    return msg;
}

namespace {
// Whether one of the status vector's error clusters carries the code.
bool holdsErrorCode(const ISC_STATUS* vector, ISC_STATUS code) {
    for (const ISC_STATUS* p = vector; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_gds && *p == code) return true;
        p += kind == isc_arg_cstring ? 2 : 1;
    }
    return false;
}
}  // namespace

DatabaseError serverError(const std::string& ownerPath, const intptr_t* statusVector) {
    const Client& c = client();
    const ISC_STATUS* vector = reinterpret_cast<const ISC_STATUS*>(statusVector);
    const int sqlCode = static_cast<int>(c.sqlcode(vector));
    char buffer[1024] = {};
    c.sqlInterprete(static_cast<short>(sqlCode), buffer, sizeof buffer);
    const std::string sqlText = buffer;
    std::vector<std::string> lines;
    const ISC_STATUS* p = vector;
    while (true) {
        buffer[0] = 0;
        if (c.interpret(buffer, sizeof buffer, &p) <= 0) break;
        // The server's texts are in the connection's character set: UTF-8, or
        // the legacy code page on a connection in it.
        lines.push_back(common::externalTextToUtf8(buffer));
    }
    return DatabaseError(composeErrorMessage(ownerPath, sqlText, lines), sqlCode,
                         holdsErrorCode(vector, isc_cancelled));
}

DatabaseError layerError(const std::string& ownerPath, const std::string& text) {
    return DatabaseError(ownerPath.empty() ? text : ownerPath + ": " + text);
}

std::string joinOwnerPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + "." + b;
}

int64_t littleEndian(const unsigned char* p, int length) {
    uint64_t v = 0;
    for (int i = 0; i < length; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    // Sign-extend from the highest byte.
    if (length > 0 && length < 8 && (p[length - 1] & 0x80)) v |= ~uint64_t(0) << (8 * length);
    return static_cast<int64_t>(v);
}

}  // namespace sqlc::db::detail
