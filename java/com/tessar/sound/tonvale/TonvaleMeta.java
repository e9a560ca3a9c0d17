package com.tessar.sound.tonvale;

/** Content information of audiobooks (QZF4 and MPEG-4 containers), through libjnitonvale. */
public final class TonvaleMeta {
  static {
    System.loadLibrary("jnitonvale");
  }

  private TonvaleMeta() {}

  /**
   * Opens the audiobook at {@code path}, reads its metadata, cover, duration, chapters and saved
   * playback position (from the ".pos" file beside it, which is created empty when missing), and
   * closes it again.
   *
   * @throws TonvaleMetaException when the path is null or the book cannot be opened
   */
  public static native ContentInformation getContentInformation(String path)
      throws TonvaleMetaException;
}
