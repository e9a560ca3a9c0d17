package com.tessar.browser;

/**
 * How far the contents of the page being loaded have come: the contents whose length is known
 * (how many, bytes received, bytes in all), and those whose length is not (how many, bytes
 * received).
 */
public class NF3_PAGELOADINGINFO {
  public final int knownContents;
  public final int knownReceived;
  public final int knownTotal;
  public final int unknownContents;
  public final int unknownReceived;

  public NF3_PAGELOADINGINFO(int knownContents, int knownReceived, int knownTotal,
      int unknownContents, int unknownReceived) {
    this.knownContents = knownContents;
    this.knownReceived = knownReceived;
    this.knownTotal = knownTotal;
    this.unknownContents = unknownContents;
    this.unknownReceived = unknownReceived;
  }
}
