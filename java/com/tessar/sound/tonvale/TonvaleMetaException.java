package com.tessar.sound.tonvale;

/** Thrown by {@link TonvaleMeta} when an audiobook cannot be read. */
public class TonvaleMetaException extends Exception {
  private static final long serialVersionUID = 1L;

  public TonvaleMetaException(String message) {
    super(message);
  }
}
