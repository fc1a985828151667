/*
 * Serves the router over HTTP or HTTPS with libmicrohttpd. The library's threads gather a
 * request's headers and body; a worker then runs the router while the connection is suspended, and
 * resuming it brings the library back to send the reply. A sweeper thread cuts connections that
 * pass their deadline and refreshes the health reply. A Connection lives as long as its socket and
 * an Upload as long as its request, both reached through the library's context pointers. Call
 * bind, and useTls and allowOrigins if wanted, before start or run; stop ends the sweeper, the
 * workers and the library in turn.
 */
#include "engine/services/ServicesServer.h"

#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/services/ServicesStore.h"
#include "engine/services/ServicesWire.h"
#include "engine/storage/Files.h"

namespace engine::services {
namespace {

using Clock = std::chrono::steady_clock;

// One client connection: when its current request (or, kept alive, the wait for the next
// one) runs out of time, and how many requests it has carried.
struct Connection {
    MHD_socket fd = MHD_INVALID_SOCKET;
    // Steady-clock ticks. Atomic because onCompleted writes it without connectionsMutex while the
    // sweeper may be reading it.
    std::atomic<Clock::rep> deadline{0};
    std::atomic<unsigned> requests{0};
    bool cut = false;
    std::string address;  // the client's, numeric
};

// One request while its body arrives.
struct Upload {
    std::string body;
    std::optional<ServicesReply> reply;  // set by a worker, read once the request resumes
};

// The address without its port, so that all connections of one client share a key. Empty when
// there is no address or it cannot be converted; such clients are then counted together.
std::string numericAddress(const sockaddr* address) {
    if (!address) return {};
    char host[NI_MAXHOST] = {};
    const socklen_t length =
        address->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    if (getnameinfo(address, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) return {};
    return host;
}

const char* header(MHD_Connection* c, const char* name) {
    return MHD_lookup_connection_value(c, MHD_HEADER_KIND, name);
}

// What an answer carries besides its status and body.
struct Extras {
    bool close = false;            // the connection ends after it
    const char* origin = nullptr;  // an allowed page origin to name in CORS headers
    bool preflight = false;
};

MHD_Result respond(MHD_Connection* c, int status, const std::string& body, const Extras& extras) {
    // The library sends the bytes after this function has returned, when the caller's string may
    // be gone, so it must copy them.
    MHD_Response* r = MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()),
                                                      MHD_RESPMEM_MUST_COPY);
    if (!r) return MHD_NO;
    if (!body.empty()) MHD_add_response_header(r, "Content-Type", "application/json");
    if (extras.close) MHD_add_response_header(r, "Connection", "close");
    // Sent even without an allowed origin: the headers depend on Origin, and a shared cache must
    // not give one origin's answer to another.
    MHD_add_response_header(r, "Vary", "Origin");
    if (extras.origin) MHD_add_response_header(r, "Access-Control-Allow-Origin", extras.origin);
    if (extras.origin && extras.preflight) {
        MHD_add_response_header(r, "Access-Control-Allow-Methods", "GET, POST");
        MHD_add_response_header(r, "Access-Control-Allow-Headers", "Authorization, Content-Type");
        MHD_add_response_header(r, "Access-Control-Max-Age", "600");
    }
    const MHD_Result queued = MHD_queue_response(c, static_cast<unsigned>(status), r);
    MHD_destroy_response(r);
    return queued;
}

// The library's own notes (a client that hung up, a cut slow one) are routine on a public
// server: kept at debug level.
void libraryNote(void*, const char* format, va_list args) {
    char line[512];
    std::vsnprintf(line, sizeof line, format, args);
    std::string text(line);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    log::debug("services server: " + text);
}

}  // namespace

struct ServicesServer::Impl {
    Impl(ServicesCatalogue catalogue, ServicesLimits l)
        : limits(l), router(store, std::move(catalogue), l) {}

    const ServicesLimits limits;
    // Declared before the router, which keeps a reference to it: built first and destroyed last.
    ServicesStore store;
    ServicesRouter router;
    std::string certPem, keyPem;  // MHD reads them for as long as it serves
    std::set<std::string> origins;

    // The request's Origin when it is one of the allowed, else null.
    const char* allowedOrigin(MHD_Connection* c) const {
        // A client that sends no Origin, as programs other than browsers usually do, gets null
        // here and is served all the same, without the CORS headers.
        const char* origin = header(c, "Origin");
        return origin && origins.count(origin) ? origin : nullptr;
    }
    MHD_socket listenFd = MHD_INVALID_SOCKET;
    bool ipv6 = false;
    MHD_Daemon* daemon = nullptr;

    std::mutex connectionsMutex;
    std::set<Connection*> connections;
    std::unordered_map<std::string, unsigned> perAddress;  // open connections of each client
    std::mutex stopMutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::thread sweeper;

    Clock::rep nextDeadline() const {
        return (Clock::now() + std::chrono::seconds(limits.requestSeconds))
            .time_since_epoch()
            .count();
    }
    // Store work off the event loop; every queued request is resumed before they stop.
    std::mutex jobsMutex;
    std::condition_variable jobsReady;
    std::deque<std::function<void()>> jobs;
    bool workersStopping = false;
    std::vector<std::thread> workers;

    bool startDaemon();
    MHD_Result finish(MHD_Connection* c, const ServicesReply& reply);
    void work();
    void sweep();
    MHD_Result answer(MHD_Connection* c, const char* url, const char* method, const char* data,
                      size_t* size, void** requestContext);

    static MHD_Result onRequest(void* self, MHD_Connection* c, const char* url, const char* method,
                                const char*, const char* data, size_t* size,
                                void** requestContext) {
        return static_cast<Impl*>(self)->answer(c, url, method, data, size, requestContext);
    }
    static void onConnection(void* self, MHD_Connection*, void** socketContext,
                             MHD_ConnectionNotificationCode code);
    static void onCompleted(void* self, MHD_Connection* c, void** requestContext,
                            MHD_RequestTerminationCode);
};

// The library calls this several times for one request: first with the headers, then with pieces
// of the body, then with *size at 0 once the body is complete, and once more after a worker has
// resumed the connection. The Upload behind requestContext tells the calls apart.
MHD_Result ServicesServer::Impl::answer(MHD_Connection* c, const char* url, const char* method,
                                        const char* data, size_t* size, void** requestContext) {
    auto* upload = static_cast<Upload*>(*requestContext);
    // Null marks the first call. The Upload is made even when the request is refused at once;
    // onCompleted deletes it in either case.
    if (!upload) {
        // The headers are in: refuse an oversized or unmeasured body before reading it.
        *requestContext = new Upload();
        const char* origin = allowedOrigin(c);
        if (std::strcmp(method, "OPTIONS") == 0)
            return origin ? respond(c, 204, "", {false, origin, true})
                          : respond(c, 403, R"({"error":"this origin may not call the services"})",
                                    {});
        if (std::strcmp(method, "POST") != 0) return MHD_YES;
        const char* length = header(c, "Content-Length");
        // The body stays unread after this refusal and the next, so both also close the
        // connection.
        if (!length)
            return respond(c, 411, R"({"error":"a body needs a Content-Length"})", {true, origin});
        char* end = nullptr;
        errno = 0;
        const unsigned long long n = std::strtoull(length, &end, 10);
        if (errno != 0 || end == length || *end != '\0' || n > ServicesWire::kMaxBody)
            return respond(c, 413, R"({"error":"the body is larger than a request may be"})",
                           {true, origin});
        return MHD_YES;
    }
    if (*size > 0) {
        // The length test above covers POST alone; this bounds the body of other methods too.
        // MHD_NO drops the connection.
        if (upload->body.size() + *size > ServicesWire::kMaxBody) return MHD_NO;
        // Setting *size to 0 reports the bytes as consumed; otherwise the library would offer them
        // again.
        upload->body.append(data, *size);
        *size = 0;
        return MHD_YES;
    }
    // The call after the resume: a worker has left its reply. The library does not call here while
    // the connection is suspended, so the two threads do not meet on it.
    if (upload->reply) return finish(c, *upload->reply);
    ServicesRequest request;
    request.method = method;
    request.path = url;
    if (const char* auth = header(c, "Authorization")) request.authorization = auth;
    if (const MHD_ConnectionInfo* info =
            MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
        request.clientAddress = numericAddress(info->client_addr);
    request.body = std::move(upload->body);
    // The store's work waits for a worker, not on the event loop, so that a request that
    // waits for the store holds up no other connection; health answers at once.
    if (request.path != "/v1/health") {
        // The lock spans test, suspend and push. stop therefore cannot end the workers between the
        // test and the push, and no worker can resume the connection before it has been suspended.
        std::unique_lock lock(jobsMutex);
        if (!workersStopping) {
            MHD_suspend_connection(c);
            jobs.push_back([this, c, upload, request = std::move(request)] {
                upload->reply = router.handle(request);
                MHD_resume_connection(c);
            });
            lock.unlock();
            jobsReady.notify_one();
            return MHD_YES;
        }
    }
    // Reached for health, and for requests that arrive while the server stops: they are served
    // here, as a queued job might find no worker.
    return finish(c, router.handle(request));
}

MHD_Result ServicesServer::Impl::finish(MHD_Connection* c, const ServicesReply& reply) {
    bool close = false;
    if (const MHD_ConnectionInfo* info =
            MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT)) {
        auto* connection = static_cast<Connection*>(info->socket_context);
        // Counts this answer first: with a limit of 100, the hundredth carries Connection: close.
        // Refusals sent straight from answer are not counted.
        close = connection && ++connection->requests >= limits.requestsPerConnection;
    }
    return respond(c, reply.status, reply.body, {close, allowedOrigin(c)});
}

void ServicesServer::Impl::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(jobsMutex);
            jobsReady.wait(lock, [this] { return workersStopping || !jobs.empty(); });
            // An empty queue after the wait means stopping. Jobs still queued are run first, since
            // each holds a suspended connection that must be resumed.
            if (jobs.empty()) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // Runs without jobsMutex, so other workers can take jobs meanwhile. The router's own lock
        // still lets one at a time reach the store.
        job();
    }
}

// Called by the library's threads when a socket opens and when it closes; the lock covers both
// cases, as these threads share the counts.
void ServicesServer::Impl::onConnection(void* self, MHD_Connection* c, void** socketContext,
                                        MHD_ConnectionNotificationCode code) {
    Impl& impl = *static_cast<Impl*>(self);
    const std::lock_guard lock(impl.connectionsMutex);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        auto* connection = new Connection();
        if (const MHD_ConnectionInfo* info =
                MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD))
            connection->fd = info->connect_fd;
        if (const MHD_ConnectionInfo* info =
                MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
            connection->address = numericAddress(info->client_addr);
        connection->deadline = impl.nextDeadline();
        impl.connections.insert(connection);
        *socketContext = connection;
        // The library counts per address in each of its threads; the share is kept here
        // for the whole server.
        if (++impl.perAddress[connection->address] > impl.limits.connectionsPerAddress) {
            ::shutdown(connection->fd, SHUT_RDWR);
            // The socket is shut down, not closed: the library notices, closes it and calls back,
            // and the count drops there. With 32 allowed, the 33rd connection from an address ends
            // here.
            connection->cut = true;
        }
    } else if (auto* connection = static_cast<Connection*>(*socketContext)) {
        // Still under the lock, so the sweeper never cuts a socket number used again.
        if (--impl.perAddress[connection->address] == 0) impl.perAddress.erase(connection->address);
        // Removed from the set before it is freed, so the sweeper cannot meet a dangling pointer.
        impl.connections.erase(connection);
        delete connection;
        *socketContext = nullptr;
    }
}

void ServicesServer::Impl::onCompleted(void* self, MHD_Connection* c, void** requestContext,
                                       MHD_RequestTerminationCode) {
    delete static_cast<Upload*>(*requestContext);
    *requestContext = nullptr;
    // The time for the next request, waiting included, starts when this one ends.
    if (const MHD_ConnectionInfo* info =
            MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT))
        if (auto* connection = static_cast<Connection*>(info->socket_context))
            connection->deadline = static_cast<Impl*>(self)->nextDeadline();
}

// The library times out silent connections only; one that trickles a byte now and then
// is cut here once its request has taken longer than the limit allows.
void ServicesServer::Impl::sweep() {
    std::unique_lock wait(stopMutex);
    Clock::time_point probed{};
    while (!stopping) {
        stopped.wait_for(wait, std::chrono::milliseconds(250));
        const Clock::time_point now = Clock::now();
        {
            const std::lock_guard lock(connectionsMutex);
            for (Connection* connection : connections) {
                if (connection->cut || connection->deadline.load() > now.time_since_epoch().count())
                    continue;
                ::shutdown(connection->fd, SHUT_RDWR);
                connection->cut = true;
            }
        }
        // Health checks answer from this probe, once a second, and never wait for the store.
        if (now - probed >= std::chrono::seconds(1)) {
            // The probe can wait for the store, and stop needs stopMutex to set its flag. A
            // notification sent during the probe is not lost, because the loop tests stopping
            // again.
            wait.unlock();
            router.refreshHealth();
            wait.lock();
            probed = now;
        }
    }
}

bool ServicesServer::Impl::startDaemon() {
    // False without a bound socket or when already running. Once a running server has been stopped
    // its socket is gone, so bind must come before another start.
    if (listenFd == MHD_INVALID_SOCKET || daemon) return false;
    // Without MHD_ALLOW_SUSPEND_RESUME the suspend in answer would not be allowed.
    unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD | MHD_USE_ERROR_LOG | MHD_ALLOW_SUSPEND_RESUME;
    if (ipv6) flags |= MHD_USE_IPv6;
    if (!certPem.empty()) flags |= MHD_USE_TLS;
    std::vector<MHD_OptionItem> options = {
        {MHD_OPTION_LISTEN_SOCKET, static_cast<intptr_t>(listenFd), nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, static_cast<intptr_t>(limits.connections), nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<intptr_t>(limits.connectionsPerAddress),
         nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, static_cast<intptr_t>(limits.requestSeconds), nullptr},
        {MHD_OPTION_THREAD_POOL_SIZE, static_cast<intptr_t>(limits.threads), nullptr},
        {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&Impl::onConnection), this},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&Impl::onCompleted), this},
        {MHD_OPTION_EXTERNAL_LOGGER, reinterpret_cast<intptr_t>(&libraryNote), nullptr},
    };
    if (!certPem.empty()) {
        // These point into the Impl's own strings, so certPem and keyPem must not change while the
        // daemon runs.
        options.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, certPem.data()});
        options.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, keyPem.data()});
    }
    options.push_back({MHD_OPTION_END, 0, nullptr});
    daemon = MHD_start_daemon(flags, 0, nullptr, nullptr, &Impl::onRequest, this, MHD_OPTION_ARRAY,
                              options.data(), MHD_OPTION_END);
    if (!daemon) return false;
    stopping = false;
    workersStopping = false;
    // At least one worker even with threads at 0, or suspended requests would never be resumed.
    for (unsigned i = 0; i < std::max(1u, limits.threads); ++i)
        workers.emplace_back([this] { work(); });
    sweeper = std::thread([this] { sweep(); });
    return true;
}

ServicesServer::ServicesServer(ServicesCatalogue catalogue, ServicesLimits limits)
    : impl_(std::make_unique<Impl>(std::move(catalogue), limits)) {}

ServicesServer::~ServicesServer() {
    stop();
    // Still set only when bind succeeded and no daemon took the socket over, so it is closed here.
    if (impl_->listenFd != MHD_INVALID_SOCKET) ::close(impl_->listenFd);
}

bool ServicesServer::open(const std::string& databasePath, std::string* error) {
    return impl_->store.open(databasePath, error);
}

bool ServicesServer::useTls(const std::string& certFile, const std::string& keyFile,
                            std::string* error) {
    if (!MHD_is_feature_supported(MHD_FEATURE_TLS)) {
        if (error) *error = "this build of libmicrohttpd has no TLS";
        return false;
    }
    const auto cert = files::readText(certFile);
    const auto key = files::readText(keyFile);
    if (!cert || !key) {
        if (error) *error = "cannot read " + (cert ? keyFile : certFile);
        return false;
    }
    // Stored only after both files were read, so a failure leaves the earlier settings as they
    // were.
    impl_->certPem = *cert;
    impl_->keyPem = *key;
    return true;
}

// Replaces the whole set. Request threads read it without a lock, so call this before start.
void ServicesServer::allowOrigins(std::vector<std::string> origins) {
    impl_->origins = std::set<std::string>(origins.begin(), origins.end());
}

// Listens on the first address of the host that works and returns its real port, or -1 when none
// does. Port 0 lets the system choose, and the caller learns the number from the result.
int ServicesServer::bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    int bound = -1;
    for (addrinfo* a = found; a && bound < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_storage local{};
        socklen_t length = sizeof local;
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 1024) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0) {
            impl_->listenFd = fd;
            impl_->ipv6 = a->ai_family == AF_INET6;
            bound = ntohs(impl_->ipv6 ? reinterpret_cast<sockaddr_in6*>(&local)->sin6_port
                                      : reinterpret_cast<sockaddr_in*>(&local)->sin_port);
        } else {
            ::close(fd);
        }
    }
    freeaddrinfo(found);
    return bound;
}

bool ServicesServer::run() {
    if (!start()) return false;
    {
        // Returns as soon as the flag is set, while the thread that called stop may still be
        // joining the others.
        std::unique_lock wait(impl_->stopMutex);
        impl_->stopped.wait(wait, [this] { return impl_->stopping; });
    }
    return true;
}

bool ServicesServer::start() {
    return impl_->startDaemon();
}

// The order matters: the sweeper uses the router and the connections; the workers empty the queue
// and so resume the suspended connections; and the library requires that none is suspended when
// the daemon stops. Without a running server nothing but the flags changes.
void ServicesServer::stop() {
    {
        const std::lock_guard lock(impl_->stopMutex);
        impl_->stopping = true;
    }
    impl_->stopped.notify_all();
    if (impl_->sweeper.joinable()) impl_->sweeper.join();
    {
        const std::lock_guard lock(impl_->jobsMutex);
        impl_->workersStopping = true;
    }
    impl_->jobsReady.notify_all();
    for (std::thread& w : impl_->workers) w.join();
    impl_->workers.clear();
    if (impl_->daemon) {
        MHD_stop_daemon(impl_->daemon);
        impl_->daemon = nullptr;
        // The library closes the listening socket it was given.
        impl_->listenFd = MHD_INVALID_SOCKET;
    }
}

void ServicesServer::withStore(const std::function<void(ServicesStore&)>& f) {
    impl_->router.withStore(f);
}

}  // namespace engine::services
