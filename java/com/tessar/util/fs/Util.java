package com.tessar.util.fs;

/** File-system queries and changes, through libjnistorage. None of these methods throws. */
public final class Util {
  static {
    System.loadLibrary("jnistorage");
  }

  private Util() {}

  /** Size of the file system holding {@code path} in KiB; -1 when it cannot be queried. */
  public static native int getCapacity(String path);

  /** Space available to unprivileged processes in KiB; -1 when it cannot be queried. */
  public static native int getFreeSpace(String path);

  /** Whether the owner's write permission bit of the file is clear. */
  public static native boolean isReadOnly(String path);

  /** Removes every write permission bit; false when the file cannot be examined or changed. */
  public static native boolean setReadOnly(String path);

  /** Adds the owner's write permission bit; false on failure. */
  public static native boolean clearReadOnly(String path);

  /** Asks the system to write all pending data to storage. */
  public static native void flushPendingWrites();
}
