package com.tessar.testing;

import com.tessar.quarn.DBus;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Keeps the events that reach DBus.onVespEvent as text: "S:" before a String, "I:" before an
 * Integer, elements joined by "|". An event named "boom" makes the handler throw.
 */
public final class EventRecorder {
  private static final List<String> events = new ArrayList<>();
  private static volatile boolean allOnDaemonThreads = true;
  private static volatile boolean allLinkedLists = true;

  private EventRecorder() {}

  public static void install() {
    DBus.setEventHandler(EventRecorder::record);
  }

  private static void record(List<Object> event) {
    allOnDaemonThreads &= Thread.currentThread().isDaemon();
    allLinkedLists &= event instanceof java.util.LinkedList;
    if (event.size() > 1 && "boom".equals(event.get(1))) {
      throw new IllegalStateException("the handler failed on purpose");
    }
    StringBuilder text = new StringBuilder();
    for (Object element : event) {
      if (text.length() > 0) text.append('|');
      if (element instanceof String) {
        text.append("S:").append(element);
      } else if (element instanceof Integer) {
        text.append("I:").append(element);
      } else {
        text.append(element == null ? "null" : "?" + element.getClass().getName());
      }
    }
    synchronized (events) {
      events.add(text.toString());
      events.notifyAll();
    }
  }

  /** The events recorded so far, which are then forgotten. */
  public static String[] take() {
    synchronized (events) {
      String[] taken = events.toArray(new String[0]);
      events.clear();
      return taken;
    }
  }

  /** Waits up to `millis` until `count` events are recorded. */
  public static boolean await(int count, long millis) throws InterruptedException {
    long end = System.currentTimeMillis() + millis;
    synchronized (events) {
      while (events.size() < count) {
        long left = end - System.currentTimeMillis();
        if (left <= 0) return false;
        events.wait(left);
      }
      return true;
    }
  }

  public static boolean allOnDaemonThreads() {
    return allOnDaemonThreads;
  }

  public static boolean allLinkedLists() {
    return allLinkedLists;
  }

  /** A list of two elements whose get throws. */
  public static List<Object> throwingList() {
    return new java.util.AbstractList<Object>() {
      @Override
      public Object get(int index) {
        throw new IllegalStateException("list failed on purpose");
      }

      @Override
      public int size() {
        return 2;
      }
    };
  }

  /** A list of the given elements, nulls allowed. */
  public static List<Object> listOf(Object[] elements) {
    return Arrays.asList(elements);
  }
}
