package com.tessar.sound.taglib;

/**
 * The basic tag and audio properties of one file. The texts are null and year and track -1 when
 * the file has no tag; the four properties are -1 when TagLib could not read them.
 */
public final class ContentInformation {
  public final String title;
  public final String artist;
  public final String album;
  public final String comment;
  public final String genre;
  public final int year;
  public final int track;
  /** In seconds. */
  public final int length;
  /** In kb/s. */
  public final int bitrate;
  /** In Hz. */
  public final int sampleRate;
  public final int channels;

  public ContentInformation(String title, String artist, String album, String comment,
      String genre, int year, int track, int length, int bitrate, int sampleRate, int channels) {
    this.title = title;
    this.artist = artist;
    this.album = album;
    this.comment = comment;
    this.genre = genre;
    this.year = year;
    this.track = track;
    this.length = length;
    this.bitrate = bitrate;
    this.sampleRate = sampleRate;
    this.channels = channels;
  }
}
