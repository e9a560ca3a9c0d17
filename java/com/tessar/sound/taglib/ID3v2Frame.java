package com.tessar.sound.taglib;

/** One ID3v2 frame as TagLib renders it: the frame header followed by its body. */
public final class ID3v2Frame {
  public final byte[] data;

  public ID3v2Frame(byte[] data) {
    this.data = data;
  }
}
