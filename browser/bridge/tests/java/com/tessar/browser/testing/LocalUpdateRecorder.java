package com.tessar.browser.testing;

import com.tessar.browser.NF3_BROWSER;
import java.awt.Rectangle;
import java.util.ArrayList;
import java.util.List;

/**
 * The refresh target of the tests: records every area the browser hands over and answers true, or
 * throws while told to. {@link #install} puts a new one in place and returns it.
 */
public class LocalUpdateRecorder implements NF3_BROWSER.LocalUpdateTarget {
  private final List<int[]> calls = new ArrayList<>();
  private boolean throwing = false;

  public static LocalUpdateRecorder install() {
    LocalUpdateRecorder recorder = new LocalUpdateRecorder();
    NF3_BROWSER.setLocalUpdateTarget(recorder);
    return recorder;
  }

  public static void uninstall() {
    NF3_BROWSER.setLocalUpdateTarget(null);
  }

  public void setThrowing(boolean on) {
    throwing = on;
  }

  @Override
  public boolean refresh(int window, Rectangle viewport, Rectangle content, Rectangle damaged) {
    calls.add(new int[] {window, viewport.x, viewport.y, viewport.width, viewport.height,
        content.x, content.y, content.width, content.height, damaged.x, damaged.y, damaged.width,
        damaged.height});
    if (throwing) throw new IllegalStateException("refresh failed");
    return true;
  }

  public int count() {
    return calls.size();
  }

  /** Call {@code n}: window, then x, y, width and height of the viewport, content and damaged. */
  public int[] call(int n) {
    return calls.get(n);
  }
}
