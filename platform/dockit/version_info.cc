#include "platform/dockit/embed/version_info.h"

#include <map>
#include <mutex>
#include <string>

namespace embed {
namespace {

std::mutex& VersionMutex() {
  static std::mutex mutex;
  return mutex;
}

// Values live as long as the process; a replaced value keeps its node, so only its text changes.
std::map<std::string, std::string>& VersionTable() {
  static auto* table = new std::map<std::string, std::string>;
  return *table;
}

}  // namespace

void setVersionInfo(const char* key, const char* value) {
  if (key == nullptr) return;
  std::lock_guard<std::mutex> lock(VersionMutex());
  VersionTable()[key] = value != nullptr ? value : "";
}

const char* getVersionInfo(const char* key) {
  if (key == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(VersionMutex());
  auto it = VersionTable().find(key);
  return it == VersionTable().end() ? nullptr : it->second.c_str();
}

}  // namespace embed
