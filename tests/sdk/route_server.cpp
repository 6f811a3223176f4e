/*
 * Runs an HTTP server inside the test process and answers from a route table that can change while
 * it runs. A worker thread copies the request, then logs it and looks up its handler under one
 * mutex, and runs that handler with the mutex free. A held reply makes the worker wait on a
 * condition variable until the generation counter moves, the server stops or ten seconds pass.
 * Test threads reach the same table, log and counters through the same mutex.
 */
#include "route_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace sdktest {

struct RouteServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::condition_variable released;
  bool stopped = false;
  // Goes up by one per release(). A held worker remembers the value it started with and leaves
  // once it differs, so a release frees the answers already waiting, and one held afterwards waits
  // for the next release.
  int generation = 0;
  int holding = 0;
  std::map<std::string, Handler> routes;
  std::vector<SeenRequest> seen;
};

RouteServer::RouteServer() : impl_(std::make_unique<Impl>()) {
  Impl* self = impl_.get();
  auto& srv = self->server;
  // A held answer occupies its worker, so while 16 are held, further requests are neither answered
  // nor recorded.
  srv.new_task_queue = [] { return new httplib::ThreadPool(16); };
  srv.set_keep_alive_max_count(1);
  // Catch-all routes (not the pre-routing hook, which runs before the body has been read).
  auto handle = [self](const httplib::Request& req, httplib::Response& res) {
    SeenRequest r;
    r.method = req.method;
    r.path = req.path;
    r.target = req.target;
    r.body = req.body;
    for (const auto& [k, v] : req.headers) r.headers.emplace(k, v);
    Handler handler;
    {
      std::lock_guard<std::mutex> lock(self->mutex);
      self->seen.push_back(r);
      auto it = self->routes.find(req.method + " " + req.path);
      // The handler is copied out so that it can run after the lock ends: it may call on(),
      // release() or requests() itself without deadlock, and replacing the route cannot destroy it
      // mid-call.
      if (it != self->routes.end()) handler = it->second;
    }
    Reply reply{404, "not here", "text/plain"};
    if (handler) reply = handler(r);
    if (reply.hold) {
      std::unique_lock<std::mutex> lock(self->mutex);
      const int gen = self->generation;
      ++self->holding;
      // The wait gives up the mutex, so other requests and release() can proceed.
      self->released.wait_for(lock, std::chrono::seconds(10),
                              [self, gen] { return self->stopped || self->generation != gen; });
      --self->holding;
    }
    res.status = reply.status;
    if (reply.status != 204) res.set_content(reply.body, reply.contentType);
  };
  srv.Get(".*", handle);
  srv.Post(".*", handle);
  std::atomic<int> listenFd{-1};
  srv.set_socket_options([&listenFd](socket_t sock) {
    httplib::default_socket_options(sock);
    listenFd = sock;
  });
  self->port = srv.bind_to_any_port("127.0.0.1");
  // Listening again on a listening socket just changes its backlog.
  if (listenFd >= 0) ::listen(listenFd, 512);
  self->thread = std::thread([self] { self->server.listen_after_bind(); });
  while (!srv.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Held workers are woken before the join, because the listener thread waits for its workers when
// it ends.
RouteServer::~RouteServer() {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->stopped = true;
  }
  impl_->released.notify_all();
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

std::string RouteServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

void RouteServer::on(const std::string& method, const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->routes[method + " " + path] = std::move(handler);
}

void RouteServer::on(const std::string& method, const std::string& path, Reply reply) {
  on(method, path, [reply](const SeenRequest&) { return reply; });
}

void RouteServer::release() {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    ++impl_->generation;
  }
  impl_->released.notify_all();
}

std::vector<SeenRequest> RouteServer::requests() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->seen;
}

std::vector<SeenRequest> RouteServer::requests(const std::string& path) const {
  std::vector<SeenRequest> out;
  // The other overload takes the lock, which is not recursive, so none is taken here.
  for (auto& r : requests()) {
    if (r.path == path) out.push_back(r);
  }
  return out;
}

int RouteServer::holding() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->holding;
}

std::string closedPortUrl(const std::string& path) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  const int port = ntohs(addr.sin_port);
  ::close(fd);  // bound but never listening, then closed: connections are refused
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace sdktest
