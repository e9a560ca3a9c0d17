// The open connection, shared by the natives of every Java thread.
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "devices/eventbus/eventbus.h"

namespace tessar::eventbus {

// One connection from open to close, with what lives as long as it.
struct OpenConnection {
  VespHandle handle = nullptr;
  int users = 0;  // ConnectionUses that hold it now
  // Global references to the providers of its properties. The library calls them until the
  // connection is closed, and no longer once VespClose has returned with success.
  std::vector<jobject> providers;
};

namespace {

std::mutex g_mutex;
std::condition_variable g_unused;  // a connection's last user let it go
// The messaging connection (null when none).
OpenConnection* gVespHandle = nullptr;

// Makes `next` the open connection, so that later natives find it, and waits until the natives
// that hold the one it replaces are done; returns that one (null when none was open).
OpenConnection* Replace(OpenConnection* next) {
  std::unique_lock<std::mutex> lock(g_mutex);
  OpenConnection* replaced = std::exchange(gVespHandle, next);
  if (replaced != nullptr) g_unused.wait(lock, [replaced] { return replaced->users == 0; });
  return replaced;
}

// Closes a connection that no native holds any more, and lets its providers go. A connection
// that the library failed to close may still call them, so then their references stay for the
// life of the process.
void Close(JNIEnv* env, OpenConnection* connection) {
  if (connection == nullptr) return;
  if (VespClose(connection->handle) == 0) {
    for (jobject provider : connection->providers) env->DeleteGlobalRef(provider);
  }
  delete connection;
}

}  // namespace

ConnectionUse::ConnectionUse() {
  std::lock_guard<std::mutex> guard(g_mutex);
  connection_ = gVespHandle;
  if (connection_ != nullptr) ++connection_->users;
}

ConnectionUse::~ConnectionUse() {
  if (connection_ == nullptr) return;
  std::lock_guard<std::mutex> guard(g_mutex);
  if (--connection_->users == 0) g_unused.notify_all();
}

VespHandle ConnectionUse::handle() const {
  return connection_ != nullptr ? connection_->handle : nullptr;
}

void ConnectionUse::KeepProvider(jobject global) {
  if (connection_ == nullptr) return;
  std::lock_guard<std::mutex> guard(g_mutex);
  connection_->providers.push_back(global);
}

// Should another thread have opened at the same time, the later connection stays.
void InstallConnection(JNIEnv* env, VespHandle handle) {
  Close(env, Replace(new OpenConnection{handle, 0, {}}));
}

void CloseConnection(JNIEnv* env) { Close(env, Replace(nullptr)); }

}  // namespace tessar::eventbus
