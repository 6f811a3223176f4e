#include "engine/core/dispatcher.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
}  // namespace

void MainThreadDispatcher::post(std::function<void()> work) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_queue.push_back(std::move(work));
}

void MainThreadDispatcher::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    batch.swap(g_queue);
  }
  // Work posted while draining waits for the next frame, so a task that re-posts itself cannot spin.
  for (auto& work : batch) {
    if (work) work();
  }
}

size_t MainThreadDispatcher::pending() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_queue.size();
}

}  // namespace engine
