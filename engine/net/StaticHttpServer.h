#pragma once
// A small HTTP/1.1 file server on the loopback address: GET and HEAD of the files
// under one folder, single byte ranges ("Range: bytes=A-" and "bytes=A-B"),
// keep-alive connections. The game serves its published remote content through it
// when no content address is given, so the desktop build downloads over the same HTTP
// code as a phone does against a CDN; tests and benchmarks use it as their server.
//
// It listens on 127.0.0.1 only and serves nothing outside its folder (a path with
// "..", a backslash or an empty name is answered 404). Each connection has its own
// thread; Stop closes every connection at once, as a server that is killed would.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class StaticHttpServer {
  public:
    struct Request {
        std::string method;
        std::string path;   // as asked for, without the query
        std::string range;  // the Range header, "" when none
    };
    // How to answer one request; the default serves the file. Lets tests play a
    // broken server.
    struct Reply {
        int status = 0;           // 0: serve the file; otherwise this status, no body
        int64_t cutAfter = -1;    // close the connection after this many body bytes
        int64_t stallAfter = -1;  // stop sending after this many body bytes, until Stop
        int64_t corruptAt = -1;   // flip the bits of the file's byte at this offset
        // A slow server: after pauseAfter body bytes, nothing for pauseMilliseconds.
        int64_t pauseAfter = -1;
        int pauseMilliseconds = 0;
    };
    // Called on the connection's thread with the request and its number (from 0).
    using Policy = std::function<Reply(const Request&, int number)>;

    explicit StaticHttpServer(std::filesystem::path root);
    ~StaticHttpServer();
    StaticHttpServer(const StaticHttpServer&) = delete;
    StaticHttpServer& operator=(const StaticHttpServer&) = delete;

    // Listens on 127.0.0.1:port (0: a free port the system picks). False (with
    // Error()) when it cannot; a server already running is stopped first.
    bool Start(int port = 0);
    // Closes the listening socket and every connection, mid-answer or not.
    void Stop();
    bool IsRunning() const { return running; }
    int Port() const { return port; }
    // "http://127.0.0.1:PORT/"
    std::string BaseUrl() const;
    const std::string& Error() const { return error; }

    void SetPolicy(Policy policy);
    // Every request so far, in arrival order (kept across restarts).
    std::vector<Request> Requests() const;
    int64_t BodyBytesSent() const { return bodyBytes.load(); }

  private:
    struct Connection;
    void AcceptLoop();
    void Serve(Connection& connection);
    bool Answer(Connection& connection, const Request& request, bool keepAlive);
    bool SendBody(Connection& connection, int file, int64_t from, int64_t length,
                  const Reply& reply);
    // False when the server stops or the client hangs up first (0 ms: until then).
    bool WaitQuietly(Connection& connection, int milliseconds);

    std::filesystem::path root;
    int port = 0;
    int listener = -1;
    int wake[2] = {-1, -1};  // written by Stop to wake every waiting thread
    std::atomic<bool> running{false};
    std::string error;
    std::thread acceptor;

    mutable std::mutex mutex;  // guards what follows
    std::vector<std::unique_ptr<Connection>> connections;
    std::vector<Request> requests;
    Policy policy;
    std::atomic<int64_t> bodyBytes{0};
};

}  // namespace engine
