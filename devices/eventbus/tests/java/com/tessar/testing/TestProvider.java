package com.tessar.testing;

import com.norvik.ebook.pl.service.ServiceException;
import com.norvik.ebook.pl.service.VespPropertyProvider;
import com.tessar.quarn.DBus;
import java.lang.ref.WeakReference;

/** A property provider with fixed answers that remembers what was set. */
public final class TestProvider implements VespPropertyProvider {
  private final int intValue;
  private final String stringValue;
  private final boolean fail;
  private volatile String lastSet = "";

  private static WeakReference<TestProvider> lastRegistered = new WeakReference<>(null);

  public TestProvider(int intValue, String stringValue, boolean fail) {
    this.intValue = intValue;
    this.stringValue = stringValue;
    this.fail = fail;
  }

  @Override
  public String getStringProperty(String name) {
    if (fail) throw new IllegalStateException("provider failed on purpose");
    return stringValue;
  }

  @Override
  public int getIntProperty(String name) {
    if (fail) throw new IllegalStateException("provider failed on purpose");
    return intValue;
  }

  @Override
  public void setProperty(String name, String value) {
    if (fail) throw new IllegalStateException("provider failed on purpose");
    lastSet = name + "=" + value;
  }

  @Override
  public void setProperty(String name, int value) {
    if (fail) throw new IllegalStateException("provider failed on purpose");
    lastSet = name + "=" + value;
  }

  /** "name=value" of the last set, or "". */
  public String lastSet() {
    return lastSet;
  }

  /** Registers a new provider that only the library can keep alive. */
  public static void registerUnreferenced(String name, int type, int flags)
      throws ServiceException {
    TestProvider provider = new TestProvider(1, "x", false);
    lastRegistered = new WeakReference<>(provider);
    DBus.registerProperty(name, provider, type, flags);
  }

  /** Whether the provider of the last registerUnreferenced has been collected. */
  public static boolean lastRegisteredCollected() throws InterruptedException {
    for (int i = 0; i < 20 && lastRegistered.get() != null; ++i) {
      System.gc();
      Thread.sleep(10);
    }
    return lastRegistered.get() == null;
  }
}
