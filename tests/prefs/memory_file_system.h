#pragma once
// A file system in memory that keeps what is cached apart from what is on
// the device: file data becomes durable at sync(), directory entries at
// syncDirectory(). powerLoss() throws the cache away. A fault can be armed
// on the n-th mutating call: it fails that call, or "crashes" the process
// there (that call and every later one do nothing).

#include <map>
#include <memory>
#include <string>

#include "platform/prefs/file_system.h"

namespace pl::prefs::testing {

class MemoryFileSystem final : public FileSystem {
 public:
  enum class Fault { None, Fail, Crash };

  /// Arms a fault on the n-th (0-based) mutating call from now on.
  void arm(Fault fault, int atCall) {
    fault_ = fault;
    faultAt_ = atCall;
    calls_ = 0;
  }
  /// Mutating calls since the last arm() (or since construction).
  int calls() const { return calls_; }
  /// Number of times a file was opened for writing.
  int opens() const { return opens_; }
  /// The device's state replaces the cache, as after a power cut.
  void powerLoss() {
    cached_ = durable_;
    for (auto& [id, node] : nodes_) node.data = node.synced;
    crashed_ = false;
    handles_.clear();
  }
  /// The process "restarts": it can run again, the cache survives.
  void restart() {
    crashed_ = false;
    handles_.clear();
  }
  /// Puts a file in place, durable at once (set-up of a test).
  void put(const std::string& path, const std::string& bytes) {
    const int id = nextNode_++;
    nodes_[id] = Node{bytes, bytes};
    cached_[path] = id;
    durable_[path] = id;
  }
  /// Makes an existing file fail every read.
  void makeUnreadable(const std::string& path) { unreadable_[path] = true; }
  /// The cached contents of a file, or nullptr.
  const std::string* contents(const std::string& path) const {
    auto it = cached_.find(path);
    return it == cached_.end() ? nullptr : &nodes_.at(it->second).data;
  }
  /// Every path in the cache.
  std::map<std::string, int> entries() const { return cached_; }

  ReadResult readFile(const std::string& path, std::string& out, std::string& error) override {
    auto it = cached_.find(path);
    if (it == cached_.end()) return ReadResult::Missing;
    if (unreadable_.count(path)) {
      error = "Permission denied";
      return ReadResult::Failed;
    }
    out = nodes_.at(it->second).data;
    return ReadResult::Ok;
  }
  bool exists(const std::string& path) override { return cached_.count(path) != 0; }
  bool createDirectories(const std::string&) override { return step(); }
  int openForWrite(const std::string& path) override {
    if (!step()) return -1;
    ++opens_;
    auto it = cached_.find(path);
    int id = 0;
    if (it == cached_.end()) {
      id = nextNode_++;
      nodes_[id] = Node{};
      cached_[path] = id;
    } else {
      id = it->second;
      nodes_[id].data.clear();
    }
    const int handle = nextHandle_++;
    handles_[handle] = id;
    return handle;
  }
  bool write(int handle, const std::string& bytes) override {
    if (!step()) {
      // A failed write may still have put part of the bytes in the cache.
      if (!crashed_ && handles_.count(handle)) nodes_[handles_[handle]].data += bytes.substr(0, bytes.size() / 2);
      return false;
    }
    nodes_[handles_.at(handle)].data += bytes;
    return true;
  }
  bool sync(int handle) override {
    if (!step()) return false;
    Node& n = nodes_[handles_.at(handle)];
    n.synced = n.data;
    return true;
  }
  bool close(int handle) override {
    const bool ok = step();
    if (!crashed_) handles_.erase(handle);
    return ok;
  }
  bool rename(const std::string& from, const std::string& to) override {
    if (!step()) return false;
    auto it = cached_.find(from);
    if (it == cached_.end()) return false;
    cached_[to] = it->second;
    cached_.erase(it);
    return true;
  }
  bool syncDirectory(const std::string& dir) override {
    if (!step()) return false;
    auto inDir = [&](const std::string& p) { return p.rfind(dir + "/", 0) == 0; };
    for (auto it = durable_.begin(); it != durable_.end();) it = inDir(it->first) ? durable_.erase(it) : std::next(it);
    for (const auto& [p, id] : cached_)
      if (inDir(p)) durable_[p] = id;
    return true;
  }
  bool remove(const std::string& path) override {
    if (!step()) return false;
    cached_.erase(path);
    return true;
  }
  std::string lastError() const override { return "injected fault"; }

 private:
  struct Node {
    std::string data;
    std::string synced;
  };

  // Counts a mutating call and decides whether it happens.
  bool step() {
    if (crashed_) return false;
    const int n = calls_++;
    if (fault_ == Fault::None || n != faultAt_) return true;
    if (fault_ == Fault::Crash) crashed_ = true;
    return false;
  }

  std::map<int, Node> nodes_;
  std::map<std::string, int> cached_;
  std::map<std::string, int> durable_;
  std::map<int, int> handles_;
  std::map<std::string, bool> unreadable_;
  Fault fault_ = Fault::None;
  int faultAt_ = -1;
  int calls_ = 0;
  int opens_ = 0;
  int nextNode_ = 1;
  int nextHandle_ = 3;
  bool crashed_ = false;
};

}  // namespace pl::prefs::testing
