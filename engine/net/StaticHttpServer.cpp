/*
 * Serves the regular files under one root directory over HTTP on the loopback address, and can
 * spoil answers on request. Start opens the listener and a wake pipe and runs AcceptLoop on its
 * own thread, which gives each connection a thread in Serve. Serve cuts header blocks out of the
 * connection's buffer and passes each request to Answer, which records it, asks the policy for a
 * Reply and sends a status or the file through SendBody. The mutex guards the connections, the
 * recorded requests and the policy. Stop writes one byte into the pipe that every poll here
 * watches, then joins all threads.
 */
#include "engine/net/StaticHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

#include <fmt/format.h>

#include "engine/storage/SafePath.h"

namespace engine {
namespace {

// Checked before each read, so a header block may pass it by up to one read of 4096 bytes.
constexpr size_t kMaxHeader = 16 * 1024;
constexpr size_t kPiece = 64 * 1024;
constexpr int kIdleMilliseconds = 30'000;  // a keep-alive connection with nothing asked

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A '%' without two hex digits after it fails the whole text: "a%20b" gives "a b", while "a%2"
// gives nullopt. A '+' stays a plus.
std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return std::nullopt;
        out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
        i += 2;
    }
    return out;
}

// "bytes=A-" or "bytes=A-B" within a file of `size` bytes: first and last offsets.
// Nullopt when there is no single range we understand (the whole file is sent then).
struct Range {
    // Both offsets are inclusive. They mean nothing when `satisfiable` is false, which Answer
    // turns into a 416.
    int64_t first = 0;
    int64_t last = 0;
    bool satisfiable = true;
};
// For a file of 200 bytes, "bytes=100-" gives 100 to 199, "bytes=100-500" is cut to 100 to 199,
// and "bytes=200-" is not satisfiable.
std::optional<Range> ParseRange(const std::string& header, int64_t size) {
    long long first = -1, last = -1;
    char tail = 0;
    // The extra %c catches anything after the second number: "bytes=0-1,5-6" converts three items
    // instead of two, so a list of ranges is not taken for its first one.
    if (std::sscanf(header.c_str(), "bytes=%lld-%lld%c", &first, &last, &tail) == 2) {
        if (first < 0 || last < first) return std::nullopt;
    } else if (std::sscanf(header.c_str(), "bytes=%lld-%c", &first, &tail) == 1) {
        last = size - 1;
    } else {
        return std::nullopt;
    }
    if (first >= size) return Range{0, 0, false};
    return Range{first, std::min<int64_t>(last, size - 1), true};
}

const char* StatusText(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 416:
            return "Range Not Satisfiable";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        // A policy may ask for any number, and the status line still needs some text.
        default:
            return "Status";
    }
}

}  // namespace

// Held by unique_ptr in `connections`, so the address its thread works with stays the same while
// the vector grows. The socket is closed only after the thread is joined; otherwise its number
// could be reused under a thread that still reads from it.
struct StaticHttpServer::Connection {
    int socket = -1;
    std::thread thread;
    std::atomic<bool> finished{false};
    std::string buffer;  // bytes read past the current request
};

StaticHttpServer::StaticHttpServer(std::filesystem::path r) : root(std::move(r)) {}

StaticHttpServer::~StaticHttpServer() {
    // Joins every thread before the members they use are destroyed.
    Stop();
}

std::string StaticHttpServer::BaseUrl() const {
    // Start stores the port really bound, so this is of use only after it has succeeded.
    return fmt::format("http://127.0.0.1:{}/", port);
}

void StaticHttpServer::SetPolicy(Policy p) {
    // Answer copies the policy under the same lock, so a change takes effect with the next request
    // and leaves running ones alone.
    std::lock_guard lock(mutex);
    policy = std::move(p);
}

std::vector<StaticHttpServer::Request> StaticHttpServer::Requests() const {
    std::lock_guard lock(mutex);
    return requests;
}

// Ends an earlier run first, so it can be called again. With wantedPort 0 the system picks a free
// port, and getsockname below finds out which. On false, `error` says why and no listener stays
// open.
bool StaticHttpServer::Start(int wantedPort) {
    Stop();
    error.clear();
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        error = fmt::format("cannot open a socket: {}", std::strerror(errno));
        return false;
    }
    // Lets the same port be bound again while connections of an earlier run are still in
    // TIME_WAIT.
    int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(wantedPort));
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 64) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The message is made before close, which could change errno.
        error = fmt::format("cannot listen on 127.0.0.1:{}: {}", wantedPort, std::strerror(errno));
        ::close(listener);
        listener = -1;
        return false;
    }
    port = ntohs(address.sin_port);
    // The pipe must exist before the thread starts, because AcceptLoop polls its reading end.
    if (::pipe2(wake, O_CLOEXEC) != 0) {
        error = fmt::format("cannot make a pipe: {}", std::strerror(errno));
        ::close(listener);
        listener = -1;
        return false;
    }
    // Set only when everything is in place, so Stop has either a complete server to take down or
    // nothing to do.
    running = true;
    acceptor = std::thread([this] { AcceptLoop(); });
    return true;
}

void StaticHttpServer::Stop() {
    // The exchange lets only one caller through; repeated calls return here.
    if (!running.exchange(false)) return;
    // Nobody reads this byte, so the pipe stays readable and wakes every poll, not just the first.
    [[maybe_unused]] ssize_t n = ::write(wake[1], "x", 1);
    // With the acceptor gone, no connection can be added after the list is taken below.
    acceptor.join();
    std::vector<std::unique_ptr<Connection>> closing;
    {
        // The list is moved out so that the joins happen without the lock; a thread in Answer may
        // still need it to finish.
        std::lock_guard lock(mutex);
        closing = std::move(connections);
        connections.clear();
    }
    // Cut every connection where it stands: the client sees the server go away.
    for (auto& c : closing) ::shutdown(c->socket, SHUT_RDWR);
    for (auto& c : closing) {
        c->thread.join();
        ::close(c->socket);
    }
    ::close(listener);
    ::close(wake[0]);
    ::close(wake[1]);
    listener = wake[0] = wake[1] = -1;
}

void StaticHttpServer::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listener, POLLIN, 0}, {wake[0], POLLIN, 0}};
        // The timeout brings the loop round about once a second, so ended connections are also
        // cleared while nobody connects.
        if (::poll(fds, 2, 1000) < 0 && errno != EINTR) return;
        if (fds[1].revents) return;
        // Threads of connections that ended are joined as new ones come.
        {
            std::lock_guard lock(mutex);
            std::erase_if(connections, [](const std::unique_ptr<Connection>& c) {
                // `finished` is the last thing a connection's thread sets, after its final use of
                // the mutex, so joining it under the lock cannot block for long.
                if (!c->finished) return false;
                c->thread.join();
                ::close(c->socket);
                return true;
            });
        }
        if (!(fds[0].revents & POLLIN)) continue;
        int socket = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) continue;
        // Headers and body go out in separate writes; without this the second waits
        // for the client's delayed acknowledgement of the first.
        int yes = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        Connection* c = connection.get();
        // Held from before the thread starts until the connection is in the list, so a look at the
        // list never meets one that is half set up.
        std::lock_guard lock(mutex);
        connection->thread = std::thread([this, c] {
            Serve(*c);
            // The client sees the end at once, after every byte that was sent.
            ::shutdown(c->socket, SHUT_WR);
            c->finished = true;
        });
        connections.push_back(std::move(connection));
    }
}

void StaticHttpServer::Serve(Connection& c) {
    for (;;) {
        // Read one request's header block.
        size_t end;
        // The buffer may already hold the next request, read along with the previous one; then
        // nothing is received at all.
        while ((end = c.buffer.find("\r\n\r\n")) == std::string::npos) {
            if (c.buffer.size() > kMaxHeader) return;
            pollfd fds[2] = {{c.socket, POLLIN, 0}, {wake[0], POLLIN, 0}};
            // Ends the connection after 30 idle seconds, on an error, or when Stop has written to
            // the pipe.
            if (::poll(fds, 2, kIdleMilliseconds) <= 0 || fds[1].revents) return;
            char piece[4096];
            ssize_t n = ::recv(c.socket, piece, sizeof piece, 0);
            if (n <= 0) return;
            c.buffer.append(piece, static_cast<size_t>(n));
        }
        std::string head = c.buffer.substr(0, end);
        // The 4 covers the blank line's "\r\n\r\n"; what follows stays for the next round.
        c.buffer.erase(0, end + 4);

        Request request;
        std::string version;
        const size_t lineEnd = head.find("\r\n");
        const std::string line = head.substr(0, lineEnd);
        // The path lies between the first and the last space, so it may contain spaces itself. A
        // line with fewer than two spaces ends the connection without an answer.
        const size_t s1 = line.find(' '), s2 = line.rfind(' ');
        if (s1 == std::string::npos || s2 == s1) return;
        request.method = line.substr(0, s1);
        request.path = line.substr(s1 + 1, s2 - s1 - 1);
        version = line.substr(s2 + 1);
        // The query plays no part in finding the file: "/a.bin?v=2" is recorded and served as
        // "/a.bin".
        if (auto q = request.path.find('?'); q != std::string::npos) request.path.resize(q);
        // HTTP/1.1 keeps connections open unless told otherwise, older versions close them; a
        // Connection header below overrides either.
        bool keepAlive = version == "HTTP/1.1";
        // `at` stands on the "\r\n" before each header, hence the + 2. A request without headers
        // has lineEnd at npos and skips the loop.
        for (size_t at = lineEnd; at != std::string::npos && at < head.size();) {
            const size_t next = head.find("\r\n", at + 2);
            const std::string header =
                head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
            at = next;
            const size_t colon = header.find(':');
            if (colon == std::string::npos) continue;
            const std::string name = Lower(header.substr(0, colon));
            std::string value = header.substr(colon + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            if (name == "range") request.range = value;
            if (name == "connection") {
                const std::string v = Lower(value);
                if (v == "close") keepAlive = false;
                if (v == "keep-alive") keepAlive = true;
            }
        }
        if (!Answer(c, request, keepAlive) || !keepAlive) return;
    }
}

// The result tells Serve whether the connection can carry another request; false means a send
// failed or the body was cut short.
bool StaticHttpServer::Answer(Connection& c, const Request& request, bool keepAlive) {
    Reply reply;
    Policy rule;
    int number = 0;
    {
        std::lock_guard lock(mutex);
        // Counted under the same lock as the push, so the number given to the policy is this
        // request's index in Requests().
        number = static_cast<int>(requests.size());
        requests.push_back(request);
        rule = policy;
    }
    // Called on a copy and without the lock, so a policy may itself call Requests() or
    // SetPolicy().
    if (rule) reply = rule(request, number);
    auto sendText = [&](const std::string& text) {
        std::string_view rest = text;
        while (!rest.empty()) {
            // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise
            // SIGPIPE and by default end the process.
            ssize_t n = ::send(c.socket, rest.data(), rest.size(), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            rest.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    };
    const std::string connection = keepAlive ? "keep-alive" : "close";
    // `extra` must be whole header lines, each with its "\r\n", because the blank line follows
    // directly.
    auto sendStatus = [&](int status, const std::string& extra = "") {
        return sendText(
            fmt::format("HTTP/1.1 {} {}\r\nContent-Length: 0\r\nConnection: {}\r\n{}\r\n", status,
                        StatusText(status), connection, extra));
    };
    // A status from the policy replaces the normal answer; the file is not even looked up.
    if (reply.status != 0) return sendStatus(reply.status);
    const bool head = request.method == "HEAD";
    if (!head && request.method != "GET") return sendStatus(405, "Allow: GET, HEAD\r\n");

    std::optional<std::filesystem::path> file;
    // The leading slash is dropped to make the path relative to the root. A path without one, or
    // with a bad escape, leaves `file` empty and ends in a 404.
    if (request.path.starts_with("/"))
        if (auto decoded = PercentDecode(std::string_view(request.path).substr(1)))
            file = ResolveInside(root, *decoded);
    int fd = file ? ::open(file->c_str(), O_RDONLY | O_CLOEXEC) : -1;
    struct stat info;
    // Opening a directory for reading succeeds, so the type has to be checked after the open.
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) return sendStatus(404);
    const int64_t size = static_cast<int64_t>(info.st_size);
    int status = 200;
    int64_t from = 0, length = size;
    std::string extra;
    if (!request.range.empty()) {
        // A range that is not understood leaves the values above as they are, and the whole file
        // goes out with 200.
        if (auto range = ParseRange(request.range, size)) {
            if (!range->satisfiable) {
                ::close(fd);
                return sendStatus(416, fmt::format("Content-Range: bytes */{}\r\n", size));
            }
            status = 206;
            from = range->first;
            // Both ends are inclusive: 100 to 199 is 100 bytes.
            length = range->last - range->first + 1;
            extra =
                fmt::format("Content-Range: bytes {}-{}/{}\r\n", range->first, range->last, size);
        }
    }
    bool ok = sendText(fmt::format(
        "HTTP/1.1 {} {}\r\nContent-Length: {}\r\nContent-Type: application/octet-stream\r\n"
        "Accept-Ranges: bytes\r\nConnection: {}\r\n{}\r\n",
        status, StatusText(status), length, connection, extra));
    // HEAD gets the same headers, Content-Length included, but no body.
    if (ok && !head) ok = SendBody(c, fd, from, length, reply);
    ::close(fd);
    return ok;
}

// Sends `length` bytes of the file from offset `from`. cutAfter and stallAfter count bytes of this
// body, while corruptAt is an offset in the file: with from = 1000, corruptAt = 1500 changes the
// body's byte 500. Negative limits are off.
bool StaticHttpServer::SendBody(Connection& c, int file, int64_t from, int64_t length,
                                const Reply& reply) {
    std::string piece(kPiece, '\0');
    int64_t sent = 0;
    int paused = 0;
    while (sent < length) {
        // With cutAfter = 100000 the first piece is 65536 bytes and the second is shortened to
        // 34464, so the cut comes after exactly 100000.
        int64_t want = std::min<int64_t>(static_cast<int64_t>(kPiece), length - sent);
        // Faults land exactly where they were asked for.
        for (int64_t limit : {reply.cutAfter, reply.stallAfter, reply.pauseAfter})
            if (limit >= sent && limit < sent + want) want = limit - sent;
        if (reply.cutAfter >= 0 && sent >= reply.cutAfter) return false;
        if (reply.stallAfter >= 0 && sent >= reply.stallAfter) {
            // 0 means no time limit: the silence lasts until the client leaves or the server
            // stops.
            WaitQuietly(c, 0);
            return false;
        }
        if (reply.pauseAfter >= 0 && sent == reply.pauseAfter && paused++ == 0 &&
            !WaitQuietly(c, reply.pauseMilliseconds))
            return false;
        ssize_t n = ::pread(file, piece.data(), static_cast<size_t>(want), from + sent);
        // A file that has become shorter cannot fill the announced Content-Length, so the
        // connection is given up.
        if (n <= 0) return false;
        const int64_t at = from + sent;
        // Flips every bit of the one byte, so it always differs from the file's; only the copy in
        // memory changes.
        if (reply.corruptAt >= at && reply.corruptAt < at + n)
            piece[static_cast<size_t>(reply.corruptAt - at)] ^= static_cast<char>(0xFF);
        std::string_view rest(piece.data(), static_cast<size_t>(n));
        while (!rest.empty()) {
            ssize_t w = ::send(c.socket, rest.data(), rest.size(), MSG_NOSIGNAL);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            rest.remove_prefix(static_cast<size_t>(w));
            // Counts what the socket has accepted, including the bytes of bodies that are later
            // cut.
            bodyBytes += w;
        }
        sent += n;
    }
    return true;
}

// True when the time has passed, false when the client has gone, poll failed or the server stops.
// With 0 milliseconds only the false results are possible.
bool StaticHttpServer::WaitQuietly(Connection& c, int milliseconds) {
    // The connection stays open and silent.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        int timeout = 1000;
        if (milliseconds > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  until - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) return true;
            // Waits at most a second at a time; the time left is worked out anew each round, so
            // early wake-ups do not lengthen the wait.
            timeout = static_cast<int>(std::min<int64_t>(left, 1000));
        }
        pollfd fds[2] = {{c.socket, POLLIN, 0}, {wake[0], POLLIN, 0}};
        if (::poll(fds, 2, timeout) < 0 && errno != EINTR) return false;
        if (fds[1].revents) return false;
        // Incoming bytes are read and dropped, or poll would return at once again and again. A
        // recv of 0 means that the client has closed.
        if (fds[0].revents) {
            char sink[256];
            if (::recv(c.socket, sink, sizeof sink, 0) <= 0) return false;
        }
    }
}

}  // namespace engine
