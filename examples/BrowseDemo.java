import com.tessar.browser.NF3_ACTIVEITEM;
import com.tessar.browser.NF3_BROWSER;
import com.tessar.browser.NF3_EVENT;
import java.awt.Canvas;
import java.awt.event.KeyEvent;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Predicate;

/**
 * Browses the demo site as the reader's framework does: starts the browser, loads each page,
 * pumps it until it is ready, writes the screen it shows (a PNG into SCREENAWT_SNAPSHOT_DIR), and
 * pages through the long article. Then it browses with the device's keys alone, as a reader does:
 * the arrows move the focus from link to link, the select key follows a link, and the form is
 * filled in (a title typed, a shelf chosen from its drop-down) and sent by keys, each screen
 * written with its focus outline.
 *
 * <p>Usage: BrowseDemo PREFERENCE_FOLDER BASE_URL
 */
public final class BrowseDemo {
  private static final String[] PAGES = {"index.html", "article.html", "table.html", "form.html"};
  private static final long TIMEOUT_MS = 30000;
  // Item types of NF3_ACTIVEITEM.
  private static final int TYPE_LINK = 0;
  private static final int TYPE_TEXT = 1;
  private static final int TYPE_TEXT_AREA = 3;
  private static final int TYPE_CHECK_BOX = 5;
  private static final int TYPE_BUTTON = 6;
  private static final int TYPE_CHOICE = 8;
  private static final int TYPE_RADIO = 9;
  // How many presses of an arrow key may pass before the focus must have reached its target.
  private static final int MOST_STEPS = 12;

  private final NF3_BROWSER browser = new NF3_BROWSER();
  // Key events come from a component, as the framework's do; none is ever shown.
  private final Canvas keySource = new Canvas();
  private final String snapshots = System.getenv("SCREENAWT_SNAPSHOT_DIR");
  private int screens = 0;

  public static void main(String[] args) throws InterruptedException {
    if (args.length != 2) {
      System.err.println("usage: BrowseDemo PREFERENCE_FOLDER BASE_URL");
      System.exit(2);
    }
    System.setProperty("java.awt.headless", "true");  // keys without a display
    new BrowseDemo().run(args[0], args[1]);
  }

  private void run(String preferences, String base) throws InterruptedException {
    browser.setDirectory(NF3_BROWSER.DIRECTORY_PREFERENCES, preferences);
    if (!browser.initialize()) throw new IllegalStateException("the browser did not start");
    System.out.println("browser " + browser.getVersion() + ", " + base);
    // Cookies and the HTTP cache live in the persistent directory.
    browser.setDirectory(NF3_BROWSER.DIRECTORY_PERSISTENT, preferences);
    for (String page : PAGES) {
      long start = System.nanoTime();
      if (!browser.gotoURL(base + page)) throw new IllegalStateException("no navigation to " + page);
      report(page, start);
      if (page.equals("article.html")) pageThrough();
    }
    // Back through the history: each page comes back where it was left, from the cache.
    for (int back = 0; back < 2 && browser.historyNavigate(-1); ++back) {
      report("back", System.nanoTime());
    }
    browseWithKeys(base);
    browser.finalize_();
  }

  // The site again, with keys only: down to a link and along it, back, down to the form's link and
  // along it, into the title box, a new title typed, down to the Send button, and the form sent.
  private void browseWithKeys(String base) throws InterruptedException {
    System.out.println("with keys:");
    if (!browser.gotoURL(base + "index.html")) throw new IllegalStateException("no start page");
    report("start", System.nanoTime());
    focusDown("the table's link", item -> item.type == TYPE_LINK && item.url.endsWith("table.html"));
    follow("select");
    if (!browser.historyNavigate(-1)) throw new IllegalStateException("no page to go back to");
    report("back", System.nanoTime());
    focusDown("the form's link", item -> item.type == TYPE_LINK && item.url.endsWith("form.html"));
    follow("select");
    focusDown("the title box", item -> item.type == TYPE_TEXT);
    // Clear the title, wherever the caret stands, and type a new one.
    String old = browser.currentFocus(browser.getActiveWindow(), 0).value;
    for (int n = 0; n < old.length(); ++n) {
      key(KeyEvent.VK_BACK_SPACE, '\b');
      key(KeyEvent.VK_DELETE, (char) 0x7f);
    }
    type("Letters from the lake");
    settle();
    System.out.println("  typed \"" + browser.currentFocus(browser.getActiveWindow(), 0).value
        + "\" -> " + snapshot());
    // The shelf from its drop-down: opened by select, two entries down, chosen by select.
    focusDown("the shelf", item -> item.type == TYPE_CHOICE);
    press(KeyEvent.VK_F24, "select: the shelves open");
    press(KeyEvent.VK_DOWN, "down");
    press(KeyEvent.VK_DOWN, "down");
    press(KeyEvent.VK_F24, "select: the shelf chosen");
    // Send and Clear stand side by side: down to their row, then left to Send.
    focusDown("the form's buttons", item -> item.type == TYPE_BUTTON);
    focusBy(KeyEvent.VK_LEFT, "left", "the Send button",
        item -> item.type == TYPE_BUTTON && item.text.equals("Send"));
    follow("select");
    System.out.println("  sent as " + browser.getCurrentUrl());
  }

  // Presses the down arrow until the focused item is the one wanted, writing each screen.
  private void focusDown(String what, Predicate<NF3_ACTIVEITEM> wanted)
      throws InterruptedException {
    focusBy(KeyEvent.VK_DOWN, "down", what, wanted);
  }

  // Presses the arrow `code` until the focused item is the one wanted, writing each screen.
  private void focusBy(int code, String keyName, String what, Predicate<NF3_ACTIVEITEM> wanted)
      throws InterruptedException {
    NF3_ACTIVEITEM focus = browser.currentFocus(browser.getActiveWindow(), 1);
    for (int step = 0; focus == null || !wanted.test(focus); ++step) {
      if (step == MOST_STEPS) {
        throw new IllegalStateException("the " + keyName + " key never reached " + what);
      }
      key(code, KeyEvent.CHAR_UNDEFINED);
      settle();
      focus = browser.currentFocus(browser.getActiveWindow(), 1);
      String shown = focus == null ? "nothing" : describe(focus);
      System.out.println("  " + keyName + ": focus on " + shown + " -> " + snapshot());
    }
  }

  // One key that changes the page in place, and the screen after it.
  private void press(int code, String what) throws InterruptedException {
    key(code, KeyEvent.CHAR_UNDEFINED);
    settle();
    NF3_ACTIVEITEM focus = browser.currentFocus(browser.getActiveWindow(), 1);
    String shown = focus == null ? "nothing" : describe(focus);
    System.out.println("  " + what + ", focus on " + shown + " -> " + snapshot());
  }

  // The select key on the focus; the page it leads to, once ready.
  private void follow(String keyName) throws InterruptedException {
    long start = System.nanoTime();
    key(KeyEvent.VK_F24, KeyEvent.CHAR_UNDEFINED);
    report(keyName, start);
  }

  // One key as the keyboard gives it: pressed, then released.
  private void key(int code, char character) {
    browser.keyPressed(event(KeyEvent.KEY_PRESSED, code, character));
    browser.keyReleased(event(KeyEvent.KEY_RELEASED, code, character));
  }

  // Each character of the text pressed, typed and released.
  private void type(String text) {
    for (int i = 0; i < text.length(); ++i) {
      char c = text.charAt(i);
      int code = KeyEvent.getExtendedKeyCodeForChar(c);
      browser.keyPressed(event(KeyEvent.KEY_PRESSED, code, c));
      browser.keyTyped(event(KeyEvent.KEY_TYPED, KeyEvent.VK_UNDEFINED, c));
      browser.keyReleased(event(KeyEvent.KEY_RELEASED, code, c));
    }
  }

  private KeyEvent event(int id, int code, char character) {
    return new KeyEvent(keySource, id, System.currentTimeMillis(), 0, code, character);
  }

  private static String describe(NF3_ACTIVEITEM item) {
    switch (item.type) {
      case TYPE_LINK: return "link \"" + item.text + "\"";
      case TYPE_TEXT: return "text box \"" + item.value + "\"";
      case TYPE_BUTTON: return "button \"" + item.text + "\"";
      case TYPE_TEXT_AREA: return "text area \"" + item.value + "\"";
      case TYPE_CHECK_BOX: return "check box \"" + item.text + "\"";
      case TYPE_CHOICE: return "choice \"" + item.text + "\"";
      case TYPE_RADIO: return "radio button";
      default: return "item of type " + item.type;
    }
  }

  // Pumps until the page is ready and says what it took and showed.
  private void report(String what, long start) throws InterruptedException {
    List<NF3_EVENT> events = pumpUntilReady();
    double ms = (System.nanoTime() - start) / 1e6;
    System.out.printf("%-13s \"%s\"  ready in %.1f ms%n", what, browser.getCurrentTitle(), ms);
    System.out.println("  events: " + describe(events));
    System.out.println("  screen: " + snapshot());
  }

  // Pages down the article to its end, one screen at a time.
  private void pageThrough() throws InterruptedException {
    while (browser.pageDown()) {
      List<NF3_EVENT> events = settle();
      System.out.println("  page down: " + describe(events) + " -> " + snapshot());
    }
  }

  // Pumps until the page is ready after the end of its loading.
  private List<NF3_EVENT> pumpUntilReady() throws InterruptedException {
    List<NF3_EVENT> seen = new ArrayList<>();
    boolean loaded = false;
    long deadline = System.currentTimeMillis() + TIMEOUT_MS;
    while (System.currentTimeMillis() < deadline) {
      int wait = browser.progress();
      NF3_EVENT[] events = browser.getEvents();
      if (events != null) {
        for (NF3_EVENT event : events) {
          seen.add(event);
          if (event.type == 11 && event.a == 0) loaded = true;
          if (event.type == 9 && loaded) return seen;
        }
      }
      if (wait > 0) Thread.sleep(Math.min(wait, 2));
    }
    throw new IllegalStateException("no page-ready within " + TIMEOUT_MS + " ms: " + seen);
  }

  // The events of the pump passes until the browser is quiet.
  private List<NF3_EVENT> settle() throws InterruptedException {
    List<NF3_EVENT> seen = new ArrayList<>();
    for (int quiet = 0; quiet < 3; ) {
      int wait = browser.progress();
      NF3_EVENT[] events = browser.getEvents();
      if (events != null) {
        for (NF3_EVENT event : events) seen.add(event);
        quiet = 0;
      } else if (wait != 0) {
        ++quiet;
      }
    }
    return seen;
  }

  // The screen as the framework refreshes it: written as the next PNG of the snapshot folder.
  private String snapshot() {
    if (browser.frameBufferFullUpdate() != 0) return "(not written)";
    if (snapshots == null) return "(no SCREENAWT_SNAPSHOT_DIR)";
    return Path.of(snapshots, String.format("screen-%04d.png", ++screens)).toString();
  }

  private static String describe(List<NF3_EVENT> events) {
    StringBuilder text = new StringBuilder();
    for (NF3_EVENT event : events) {
      if (text.length() > 0) text.append(' ');
      text.append(name(event.type));
      if (event.type == 11 || event.type == 10) text.append('(').append(event.a).append(')');
      if (event.type == 22) text.append('(').append(event.a).append(' ').append(event.text).append(')');
    }
    return text.toString();
  }

  private static String name(int type) {
    switch (type) {
      case 7: return "screen-updated";
      case 8: return "error";
      case 9: return "page-ready";
      case 10: return "secure";
      case 11: return "loading";
      case 15: return "focus";
      case 20: return "simple-view-ready";
      case 22: return "status";
      case 23: return "title";
      default: return "event-" + type;
    }
  }
}
