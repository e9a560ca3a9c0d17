package com.tessar.testing;

/** Natives registered by the JNI helper tests, each exercising one helper. */
public final class JniProbe {
  /** An exception with both constructors our helpers use and an errorCode field. */
  public static final class CodedException extends RuntimeException {
    private static final long serialVersionUID = 1L;
    public int errorCode;
    public final int code;

    public CodedException(String message) {
      super(message);
      this.code = -1;
    }

    public CodedException(String message, int code) {
      super(message);
      this.code = code;
    }
  }

  private JniProbe() {}

  /** Java to UTF-8 to Java. */
  public static native String roundTrip(String s);

  /** The UTF-8 bytes of the string as the native side sees them; null for a null string. */
  public static native byte[] toUtf8(String s);

  /** A string made natively from UTF-8 bytes. */
  public static native String fromUtf8(byte[] utf8);

  /** Whether the native side can open the file named by the string. */
  public static native boolean canOpen(String path);

  /** 0: ThrowNew, 1: ThrowWithCode, 2: ThrowWithIntField, 3: a class that does not exist. */
  public static native void throwKind(int kind, String message, int code);

  /** Byte count seen through ScopedByteArrayRO; -1 for a null array. */
  public static native int byteCount(byte[] bytes);
}
