package com.tessar.util.framebuffer;

/**
 * Bad input to an e-ink update: -1 the rectangles could not be read, -2 a null array, -3 an empty
 * array, -4 more rectangles than the driver takes.
 */
public class FrameBufferException extends RuntimeException {
  private static final long serialVersionUID = 1L;

  /** Set by the native library after construction. */
  public int errorCode;

  public FrameBufferException(String message) {
    super(message);
  }

  public int getErrorCode() {
    return errorCode;
  }
}
