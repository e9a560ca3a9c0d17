package com.tessar.browser.testing;

import com.tessar.browser.NF3_BROWSER;
import com.tessar.browser.NF3_EVENT;

/** A browser whose event factory fails on its n-th call from now on: null, or an exception. */
public class FailingEventBrowser extends NF3_BROWSER {
  private int failAt = -1;
  private boolean throwing = false;
  private int calls = 0;

  public void failEventAt(int n, boolean throwInstead) {
    failAt = n;
    throwing = throwInstead;
    calls = 0;
  }

  @Override
  public NF3_EVENT newEvent(int type, int a, int b, String text) {
    if (++calls == failAt) {
      if (throwing) throw new IllegalStateException("no event " + calls);
      return null;
    }
    return super.newEvent(type, a, b, text);
  }
}
