package com.tessar.sound.taglib;

/** A file that TagLib cannot open, an MP3 file without an ID3v2 tag, or a missing argument. */
public class TaglibException extends Exception {
  private static final long serialVersionUID = 1L;

  public TaglibException(String message) {
    super(message);
  }
}
