package com.tessar.browser;

import java.awt.Rectangle;
import java.awt.event.KeyEvent;

/**
 * The web browser, through libnetfront. One browser runs at a time, driven from one thread:
 * {@link #setDirectory} for the preference directory, {@link #initialize}, then {@link #setBounds},
 * {@link #gotoURL} and the other methods with {@link #progress} and {@link #getEvents} called in a
 * loop, and {@link #finalize_} at the end. No method throws; while no browser runs each gives its
 * "nothing could be done" answer (false, 0, null or nothing).
 *
 * <p>The browser calls back the factories {@code newEvent}, {@code newActiveItem},
 * {@code newPageLoadingInfo} and {@code newRect} on this object, and the static
 * {@link #handleLocalGraphicsUpdate} when it redrew a small area itself.
 */
public class NF3_BROWSER {
  static {
    System.loadLibrary("netfront");
  }

  /** Directory numbers of {@link #setDirectory} and {@link #getDirectory}. */
  public static final int DIRECTORY_DOWNLOADS = 1;
  public static final int DIRECTORY_PERSISTENT = 2;
  public static final int DIRECTORY_VOLATILE = 3;
  public static final int DIRECTORY_PREFERENCES = 4;
  public static final int DIRECTORY_CACHE = 5;

  // ---------------------------------------------------------------- start and end
  public native boolean initialize();

  public native int finalize_();

  public native void restart();

  /** Lets the browser work once; returns how many milliseconds may pass before the next call. */
  public native int progress();

  /** Every event queued since the last call, oldest first, or null when there is none. */
  public native NF3_EVENT[] getEvents();

  public native String getVersion();

  // ---------------------------------------------------------------- screen
  public native int initFrameBufferDriver();

  public native int frameBufferFullUpdate();

  public native void setBounds(int x, int y, int width, int height);

  public native void redrawScreen(int x, int y, int width, int height);

  public native void scrollBy(int window, int dx, int dy);

  public native void scrollTo(int window, int x, int y);

  public native boolean pageDown();

  public native boolean pageUp();

  public native int getActiveWindow();

  public native boolean getContentRectangle(int window, Rectangle out);

  public native boolean getViewPortRectangle(int window, Rectangle out);

  /** {page shown, page count}, a page being a screen high; {0, 0} without a page. */
  public native int[] getPage();

  /**
   * The bands of the screen that show a link or form control, top to bottom (every band with
   * {@code regionempty=1}); an empty array when none does, null when Java failed. Ask again after
   * every move of the page: {@link #getActiveItems} counts them by position.
   */
  public native Rectangle[] getRegions();

  // ---------------------------------------------------------------- navigation
  /**
   * Opens the address (null: the start page, "about:blank"). True when a navigation was started,
   * or is held for {@link #respondSetLocation} (with {@code urlintercept=1}, event 21); false when
   * no browser runs or the address could not be taken. How it ends comes as events.
   */
  public native boolean gotoURL(String address);

  /** Loads the page shown again; false when no page is shown. */
  public native boolean reload();

  /** Stops what the page loads; the page shown stays. */
  public native void abort();

  public native String getCurrentUrl();

  public native String getCurrentTitle();

  /**
   * The page {@code offset} steps back (-1) or forward (1) in the history, or the one shown (0):
   * its title, or its address when it has none; null when there is no such page.
   */
  public native String getHistory(int offset);

  public native String getHistoryURL(int offset);

  /** Null when there is no such page or it has no title. */
  public native String getHistoryTitle(int offset);

  /** Moves in the history; the page comes back where it was left. False when it cannot. */
  public native boolean historyNavigate(int offset);

  /** Forgets the history but the page shown. */
  public native void clearHistory();

  public native NF3_PAGELOADINGINFO[] getPageLoadingInfo();

  /** Answers event 21: 0 drops the held navigation (the page stays), anything else loads it. */
  public native void respondSetLocation(int ok);

  // ---------------------------------------------------------------- HTTP, files, preferences
  /**
   * Sets a directory (null: none). A path longer than 100 bytes, or holding U+0000, is refused:
   * the previous one stays. Setting the persistent directory on a running browser saves the
   * cookies to the old "cookie.dat" and reads them from the new one; an empty one means no cookie
   * file.
   */
  public native void setDirectory(int type, String path);

  public native String getDirectory(int type);

  /** False when no browser runs. Null sets an empty agent. */
  public native boolean setUserAgent(String agent);

  /**
   * The proxy for http addresses ({@code port}) and https addresses ({@code secondPort}); both
   * must be at least 1 for the host and ports to be taken. A null host turns the proxy off.
   */
  public native void setProxy(String host, int port, int secondPort);

  /**
   * One header line ("Name: value") added to every request, to every host; null removes it. With
   * {@code alsoThroughProxies} non-zero an https request through a proxy carries it in its CONNECT
   * request to the proxy instead. A line that is empty or holds a line break is not taken (and
   * removes the one before).
   */
  public native void setExtraHTTPHeader(String header, int alsoThroughProxies);

  /**
   * One header line added to https requests for exactly {@code address} (compared whole) and no
   * other; nulls remove them.
   */
  public native void setHTTPSHeader(String address, String header);

  /** Writes "cookie.dat" now; false without a running browser or a persistent directory. */
  public native boolean saveCookieEntries();

  public native void clearCookies();

  public native void clearCache();

  /**
   * Preferences by number: 1 images shown, 2 scripts, 3 text size step (1 to 8), 4 cache size,
   * 5 history length, 6 cookie storage, 7 to 9 connection, request and response time-outs (ms),
   * 10 local files off, 11 link underline thickness; 12 (underline on) and 13 (zoom in percent)
   * can only be set. 0 for what cannot be read.
   */
  public native int getPreferences(int key);

  /** Changes a preference; 1 when the screen must be drawn again. */
  public native int setPreferences(int key, int value);

  /**
   * Sets the default view mode (domain null, empty or one blank) or the mode of a domain, which
   * applies to every host holding its text (the domain set last wins; mode 0 removes it): 1 fit
   * with table layout, 2 fit, 3 simple view, 4 as laid out. Returns the domain's previous mode,
   * else the previous default. A domain with a control character is refused (the default mode
   * is returned, nothing changes).
   */
  public native int setViewMode(int mode, String domain);

  /** The mode of exactly this domain, else the default mode. */
  public native int getViewMode(String domain);

  /** The domain at {@code position}, oldest first (negative: from the newest), or null. */
  public native String enumViewModeDomain(int position);

  // ---------------------------------------------------------------- keys, focus and items
  public native int keyPressed(KeyEvent event);

  public native int keyReleased(KeyEvent event);

  public native int keyTyped(KeyEvent event);

  public native NF3_ACTIVEITEM currentFocus(int window, int mode);

  public native boolean setDrawFocus(boolean on);

  public native boolean autoFocusEdge(int edge);

  /** The items of region {@code region} of the last {@link #getRegions}, or null when none. */
  public native NF3_ACTIVEITEM[] getActiveItems(int region);

  /**
   * Activates the item of the last {@link #getActiveItems} whose element is given (a radio
   * button by its own element): a text box takes {@code texts[0]}, a select the options whose
   * elements are in {@code values} (a single select the first). Does nothing once another page
   * shows. Null arrays count as empty. Returns 0.
   */
  public native int activateItem(int element, int[] values, String[] texts);

  // ---------------------------------------------------------------- dialogs and downloads
  // Answers to the requests that came as events: script alert (3), confirm (5) and prompt (6), a
  // log-in (4) and a server certificate (12). Each returns 0 when the answer was taken, -1 when no
  // request of its kind waits (nothing changes), and 0 while no browser runs.

  public native int respondDlgMessage();

  /** {@code answer} 1 OK, 0 cancel. */
  public native int respondDlgConfirm(int answer);

  /** {@code answer} 1 OK with {@code text} (null as empty), 0 cancel. */
  public native int respondDlgPrompt(String text, int answer);

  /** The user name and password are tried, and kept in memory for the realm when they work. */
  public native int respondDlgHTTPAuth(String user, String password, boolean ok);

  /** {@code answer} 1 accept the certificate for this session, 0 refuse the connection. */
  public native int respondDlgServerCertConfirm(int answer);

  /**
   * Answers a download offer (event 1 with a = 0): the book is written into the download
   * directory under {@code name}, with progress events (event 1: a = bytes so far, b = length or
   * -1) and, at its end, event 1 with a = -1 or event 8 with the error. 1 when the download runs;
   * -1 when it was declined (a null, empty or path-like name, no download directory, another
   * download running, no browser) or the file cannot be made (a book of that name is never
   * replaced; the download then ends with error 13).
   */
  public native int saveFile(String name);

  /** 1 while download {@code identifier} (always 1) runs, else -1. */
  public native int saveFileProgress(int identifier);

  // ---------------------------------------------------------------- called by the browser
  public NF3_EVENT newEvent(int type, int a, int b, String text) {
    return new NF3_EVENT(type, a, b, text);
  }

  public NF3_ACTIVEITEM newActiveItem(int element, int spare, int type, String text, String value,
      String url, int x, int y, int width, int height, int region, int regionX, int regionY,
      int regionWidth, int regionHeight, NF3_ACTIVEITEM[] children) {
    return new NF3_ACTIVEITEM(element, spare, type, text, value, url, x, y, width, height, region,
        regionX, regionY, regionWidth, regionHeight, children);
  }

  public NF3_PAGELOADINGINFO newPageLoadingInfo(int knownContents, int knownReceived,
      int knownTotal, int unknownContents, int unknownReceived) {
    return new NF3_PAGELOADINGINFO(knownContents, knownReceived, knownTotal, unknownContents,
        unknownReceived);
  }

  public Rectangle newRect(int x, int y, int width, int height) {
    return new Rectangle(x, y, width, height);
  }

  /** What refreshes an area of the e-ink screen: the device's framework sets its own. */
  public interface LocalUpdateTarget {
    /** Refreshes {@code damaged} (screen coordinates); true when it did. */
    boolean refresh(int window, Rectangle viewport, Rectangle content, Rectangle damaged);
  }

  private static volatile LocalUpdateTarget localUpdateTarget;

  /** Sets where {@link #handleLocalGraphicsUpdate} hands the areas; null: nowhere. */
  public static void setLocalUpdateTarget(LocalUpdateTarget target) {
    localUpdateTarget = target;
  }

  /**
   * The browser redrew {@code damaged} (screen coordinates) itself, while {@code viewport} of
   * {@code content} (both in content coordinates) is shown. The framework's refresh target
   * refreshes that area of the e-ink screen; true when it did (false while none is set).
   */
  public static boolean handleLocalGraphicsUpdate(int window, Rectangle viewport,
      Rectangle content, Rectangle damaged) {
    LocalUpdateTarget target = localUpdateTarget;
    return target != null && target.refresh(window, viewport, content, damaged);
  }

  /** Hands one event to the framework at once; true when it took it. */
  public static boolean handleEvent(NF3_EVENT event) {
    return false;
  }
}
