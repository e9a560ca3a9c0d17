package com.tessar.util.framebuffer;

import java.awt.Rectangle;

/**
 * E-ink display updates, rotation and queries, through libjniscreen. The update and rotation
 * methods return what the display driver answered.
 */
public final class FrameBufferJNI {
  static {
    System.loadLibrary("jniscreen");
  }

  private FrameBufferJNI() {}

  public static native int sendFullScreenUpdate(int mode);

  public static native int sendFullScreenUpdate(boolean mode);

  /** Updates the one rectangle of {@code area}. */
  public static native int sendAreaUpdate(int mode, Rectangle[] area);

  public static native int sendAreaUpdate(boolean mode, Rectangle[] area);

  /** Updates up to 8 rectangles at once; a null or empty array updates none. */
  public static native int sendFXUpdate(int first, int second, Rectangle[] areas);

  public static native int rotateDisplay(int rotation);

  public static native int rotateDisplayAndRestoreDisplayOnFlip(int rotation, boolean restore);

  public static native int getDisplayDPI();

  public static native int getDisplayOrientation();
}
