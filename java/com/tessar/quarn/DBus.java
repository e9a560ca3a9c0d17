package com.tessar.quarn;

import com.norvik.ebook.pl.service.ServiceException;
import com.norvik.ebook.pl.service.VespPropertyProvider;
import java.util.List;
import java.util.function.Consumer;

/**
 * The device's messaging service, through libeventbusjni: properties of other processes, properties
 * that Java publishes, and events. Call {@link #open} before anything else. A {@link #close} that
 * comes while other threads call waits for the calls already in the service; calls that come later
 * find no connection open.
 */
public final class DBus {
  static {
    System.loadLibrary("eventbusjni");
  }

  /** Property type for {@link #registerProperty}: a text; any other value is an integer. */
  public static final int TYPE_STRING = 1;
  /** Property flags for {@link #registerProperty}: other processes may read, and may set. */
  public static final int FLAG_READ = 1;
  public static final int FLAG_WRITE = 2;

  private static volatile Consumer<List<Object>> eventHandler;

  private DBus() {}

  /** Where received events go: each as [source, name, parameters...]. */
  public static void setEventHandler(Consumer<List<Object>> handler) {
    eventHandler = handler;
  }

  public static native void open() throws ServiceException;

  public static native void close();

  public static native void subscribeTo(String source) throws ServiceException;

  public static native void unsubscribeFrom(String source) throws ServiceException;

  /** Sends an event; the parameters are Strings and Numbers (sent as their intValue). */
  public static native void sendEvent(String name, List<?> parameters) throws ServiceException;

  public static native String getStringProperty(String source, String name)
      throws ServiceException;

  public static native int getIntProperty(String source, String name) throws ServiceException;

  public static native void setProperty(String source, String name, String value)
      throws ServiceException;

  public static native void setProperty(String source, String name, int value)
      throws ServiceException;

  public static native void registerProperty(
      String name, VespPropertyProvider provider, int type, int flags) throws ServiceException;

  /** Called by the library on the service's event thread. */
  @SuppressWarnings("unchecked")
  public static void onVespEvent(Object event) {
    Consumer<List<Object>> handler = eventHandler;
    if (handler != null) {
      handler.accept((List<Object>) event);
    }
  }
}
