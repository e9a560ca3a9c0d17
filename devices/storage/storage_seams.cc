/*
 * Holds the process-wide seam table, which starts with the real sync until a test assigns over it.
 */
#include "devices/storage/storage_seams.h"

#include <unistd.h>

namespace tessar::storage {
namespace {

void Sync() { ::sync(); }

}  // namespace

StorageSeams DefaultSeams() { return {&Sync}; }

StorageSeams& Seams() {
  // Initialised on the first call; assignments through the returned reference persist for every
  // later caller.
  static StorageSeams seams = DefaultSeams();
  return seams;
}

}  // namespace tessar::storage
