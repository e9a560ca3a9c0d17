package com.tessar.util.misc;

/** System log, clocks and hidden files, through libjnisysutil. None of these methods throws. */
public final class Util {
  static {
    System.loadLibrary("jnisysutil");
  }

  private Util() {}

  /** Opens the system log under {@code identity} (options LOG_CONS | LOG_PID, facility LOG_USER). */
  public static native void sysInitSyslog(String identity);

  /**
   * Logs each complete line of the first {@code length} bytes of {@code data} at LOG_INFO and
   * returns the number of bytes consumed: up to and including the last line end logged.
   */
  public static native int sysSyslog(byte[] data, int length);

  /**
   * Sets the system clock and the hardware clock to {@code seconds} since 1970 (its low 32 bits).
   * Returns 0, -1 when the system clock could not be set, or the system error number of the
   * hardware clock.
   */
  public static native int setSystemTime(long seconds);

  /** Sets the FAT hidden and system attributes of {@code path}; -1 when it cannot be opened. */
  public static native int makePathHidden(String path);
}
