package com.tessar.browser;

/**
 * Something on the page the user can act on: a link, a form control, a radio group or a select
 * element with its options as children. {@code element} identifies it when it is handed back to
 * {@link NF3_BROWSER#activateItem}. Types: 0 link, 1 text box, 2 password box, 3 text area,
 * 4 radio button, 5 check box, 6 push button, 7 option, 8 select element, 9 radio group. The
 * rectangles are in screen coordinates.
 */
public class NF3_ACTIVEITEM {
  public final int element;
  public final int spare;
  public final int type;
  public final String text;
  public final String value;
  public final String url;
  public final int x;
  public final int y;
  public final int width;
  public final int height;
  public final int region;
  public final int regionX;
  public final int regionY;
  public final int regionWidth;
  public final int regionHeight;
  public final NF3_ACTIVEITEM[] children;

  public NF3_ACTIVEITEM(int element, int spare, int type, String text, String value, String url,
      int x, int y, int width, int height, int region, int regionX, int regionY, int regionWidth,
      int regionHeight, NF3_ACTIVEITEM[] children) {
    this.element = element;
    this.spare = spare;
    this.type = type;
    this.text = text;
    this.value = value;
    this.url = url;
    this.x = x;
    this.y = y;
    this.width = width;
    this.height = height;
    this.region = region;
    this.regionX = regionX;
    this.regionY = regionY;
    this.regionWidth = regionWidth;
    this.regionHeight = regionHeight;
    this.children = children;
  }
}
