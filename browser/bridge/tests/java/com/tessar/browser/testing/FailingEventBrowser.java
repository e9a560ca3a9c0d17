package com.tessar.browser.testing;

import com.tessar.browser.NF3_BROWSER;
import com.tessar.browser.NF3_EVENT;

/** A browser whose event factory gives null on its n-th call from now on. */
public class FailingEventBrowser extends NF3_BROWSER {
  private int failAt = -1;
  private int calls = 0;

  public void failEventAt(int n) {
    failAt = n;
    calls = 0;
  }

  @Override
  public NF3_EVENT newEvent(int type, int a, int b, String text) {
    if (++calls == failAt) return null;
    return super.newEvent(type, a, b, text);
  }
}
