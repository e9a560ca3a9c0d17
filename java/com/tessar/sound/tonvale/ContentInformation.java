package com.tessar.sound.tonvale;

/** What {@link TonvaleMeta#getContentInformation} found in an audiobook. */
public final class ContentInformation {
  /** Metadata texts; null when the book has no such item (an absent QZF4 tag is ""). */
  public final String title;
  public final String author;
  public final String narrator;
  public final String provider;
  public final String publicationDate;
  public final String description;
  public final String longDescription;
  public final String parentTitle;
  public final String productId;
  /** Start of each chapter in whole seconds; null when the book has no chapters. */
  public final int[] chapterStartSeconds;
  public final int chapterCount;
  public final int durationSeconds;
  /** The raw cover image; null when there is none. */
  public final byte[] cover;
  /** 1 to 3: MPEG-4 (any brand, "m4b ", "qzx "); 4 to 6: QZF4 by codec. */
  public final int fileType;
  public final int playbackPositionMs;
  /** True for file types 1 to 4. */
  public final boolean playable;

  public ContentInformation(String title, String author, String narrator, String provider,
      String publicationDate, String description, String longDescription, String parentTitle,
      String productId, int[] chapterStartSeconds, int chapterCount, int durationSeconds,
      byte[] cover, int fileType, int playbackPositionMs, boolean playable) {
    this.title = title;
    this.author = author;
    this.narrator = narrator;
    this.provider = provider;
    this.publicationDate = publicationDate;
    this.description = description;
    this.longDescription = longDescription;
    this.parentTitle = parentTitle;
    this.productId = productId;
    this.chapterStartSeconds = chapterStartSeconds;
    this.chapterCount = chapterCount;
    this.durationSeconds = durationSeconds;
    this.cover = cover;
    this.fileType = fileType;
    this.playbackPositionMs = playbackPositionMs;
    this.playable = playable;
  }
}
