package com.tessar.sound.taglib;

/** One attached picture of an ID3v2 tag. */
public final class ID3v2APICFrame {
  public final byte[] picture;
  public final String description;
  public final String mimeType;
  /** The ID3v2 picture type (3 = front cover, ...). */
  public final int pictureType;

  public ID3v2APICFrame(byte[] picture, String description, String mimeType, int pictureType) {
    this.picture = picture;
    this.description = description;
    this.mimeType = mimeType;
    this.pictureType = pictureType;
  }
}
