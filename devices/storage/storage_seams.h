// The one call of libjnistorage that reaches beyond the path it is given: flushing what the whole
// machine has pending. It goes through a replaceable function pointer, so that tests can see the
// request without making it.
#pragma once

namespace tessar::storage {

struct StorageSeams {
  void (*sync)();
};

// The seams in force. Tests assign members and restore them with DefaultSeams().
StorageSeams& Seams();
StorageSeams DefaultSeams();

}  // namespace tessar::storage
