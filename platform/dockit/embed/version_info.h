// One dictionary of version entries for the whole process (for instance "product").
#pragma once

namespace embed {

// Stores a copy of `value` under `key`, replacing an earlier value.
void setVersionInfo(const char* key, const char* value);
// The value stored under `key`, or null. Valid until the key is set again.
const char* getVersionInfo(const char* key);

}  // namespace embed
