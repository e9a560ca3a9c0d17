package com.norvik.ebook.pl.service;

/** A failure of the messaging service, with the service's own error code (0 when it gave none). */
public class ServiceException extends Exception {
  private static final long serialVersionUID = 1L;

  private final int code;

  public ServiceException(String message, int code) {
    super(message);
    this.code = code;
  }

  public int getCode() {
    return code;
  }
}
