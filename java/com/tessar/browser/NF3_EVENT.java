package com.tessar.browser;

/**
 * One event the browser queued for Java, as {@link NF3_BROWSER#getEvents} hands it over: its type
 * (1 download, 3 script alert, 4 HTTP log-in, 5 script confirm, 6 script prompt, 7 screen updated,
 * 8 error, 9 page ready, 10 security state, 11 loading, 12 server certificate, 13 low memory,
 * 14 image low memory, 15 focus, 20 simple-view page ready, 21 location held, 22 HTTP status,
 * 23 pane title, 24 window opened), two values whose meaning depends on the type, and a text or
 * null.
 */
public class NF3_EVENT {
  public final int type;
  public final int a;
  public final int b;
  public final String text;

  public NF3_EVENT(int type, int a, int b, String text) {
    this.type = type;
    this.a = a;
    this.b = b;
    this.text = text;
  }

  @Override
  public String toString() {
    return "NF3_EVENT(" + type + ", " + a + ", " + b + (text == null ? "" : ", \"" + text + "\"")
        + ")";
  }
}
