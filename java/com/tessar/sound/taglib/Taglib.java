package com.tessar.sound.taglib;

/**
 * Tags and audio properties of audio files, through libjnitagreader and TagLib. Each call opens
 * the file, reads it and closes it again; nothing is kept between calls and nothing is written.
 */
public final class Taglib {
  static {
    System.loadLibrary("jnitagreader");
  }

  private Taglib() {}

  /** The basic tag and the audio properties of any file type TagLib knows. */
  public static native ContentInformation getContentInformation(String fileName)
      throws TaglibException;

  /** The frame identifiers of an MP3 file's ID3v2 tag, ascending by their bytes. */
  public static native String[] id3v2GetFrameListMapKeys(String fileName) throws TaglibException;

  /** Every frame stored under {@code key}, as rendered bytes, in tag order; empty when none. */
  public static native ID3v2Frame[] id3v2GetFrameList(String key, String fileName)
      throws TaglibException;

  /** The attached pictures ("APIC" frames) of an MP3 file's ID3v2 tag, in tag order. */
  public static native ID3v2APICFrame[] id3v2GetAPICFrameList(String fileName)
      throws TaglibException;
}
