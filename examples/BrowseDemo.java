import com.tessar.browser.NF3_ACTIVEITEM;
import com.tessar.browser.NF3_BROWSER;
import com.tessar.browser.NF3_EVENT;
import java.awt.Canvas;
import java.awt.event.KeyEvent;
import java.io.IOException;
import java.io.RandomAccessFile;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.List;
import java.util.function.Predicate;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * Browses the demo site as the reader's framework does: starts the browser, loads each page,
 * pumps it until it is ready, writes the screen it shows (a PNG into SCREENAWT_SNAPSHOT_DIR), and
 * pages through the long article. Then it browses with the device's keys alone, as a reader does:
 * the arrows move the focus from link to link, the select key follows a link, and the form is
 * filled in (a title typed, a shelf chosen from its drop-down) and sent by keys, each screen
 * written with its focus outline. Last it asks for a page on a port where no server listens, to
 * show how a failed page is told.
 *
 * <p>Each event the browser hands Java is printed by what it means. An HTTP status event carries
 * only the status: the web server's log (its requests, in the order it answered them) tells which
 * file each status belongs to; a status no request matches is the browser's kept copy.
 *
 * <p>Usage: BrowseDemo PREFERENCE_FOLDER BASE_URL [SERVER_LOG]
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
  private final ServerLog served;
  private int screens = 0;

  private BrowseDemo(ServerLog served) {
    this.served = served;
  }

  public static void main(String[] args) throws InterruptedException, IOException {
    if (args.length < 2 || args.length > 3) {
      System.err.println("usage: BrowseDemo PREFERENCE_FOLDER BASE_URL [SERVER_LOG]");
      System.exit(2);
    }
    System.setProperty("java.awt.headless", "true");  // keys without a display
    new BrowseDemo(new ServerLog(args.length == 3 ? Path.of(args[2]) : null)).run(args[0], args[1]);
  }

  private void run(String preferences, String base) throws InterruptedException, IOException {
    browser.setDirectory(NF3_BROWSER.DIRECTORY_PREFERENCES, preferences);
    if (!browser.initialize()) throw new IllegalStateException("the browser did not start");
    System.out.println("browser " + browser.getVersion() + ", the demo site at " + base);
    System.out.println("For each page: its title and the time from gotoURL to page ready, the events"
        + " the browser gave Java, and the screen it showed.");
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
    loadWhereNoServerListens();
    browser.finalize_();
  }

  // A page on a loopback port that was free a moment ago: the connection is refused, the page
  // fails, and the page shown before stays.
  private void loadWhereNoServerListens() throws InterruptedException, IOException {
    int port;
    try (ServerSocket probe = new ServerSocket(0, 1, InetAddress.getLoopbackAddress())) {
      port = probe.getLocalPort();
    }
    System.out.println("no server:");
    long start = System.nanoTime();
    if (!browser.gotoURL("http://127.0.0.1:" + port + "/")) {
      throw new IllegalStateException("no navigation to the closed port");
    }
    report("closed port", start);
  }

  // The site again, with keys only: down to a link and along it, back, down to the form's link and
  // along it, into the title box, a new title typed, down to the Send button, and the form sent.
  private void browseWithKeys(String base) throws InterruptedException, IOException {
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
      throws InterruptedException, IOException {
    focusBy(KeyEvent.VK_DOWN, "down", what, wanted);
  }

  // Presses the arrow `code` until the focused item is the one wanted, writing each screen.
  private void focusBy(int code, String keyName, String what, Predicate<NF3_ACTIVEITEM> wanted)
      throws InterruptedException, IOException {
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
  private void follow(String keyName) throws InterruptedException, IOException {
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

  // Pumps until the page is ready and says what it took and showed; a page that failed is told by
  // the browser's error code and text.
  private void report(String what, long start) throws InterruptedException, IOException {
    List<NF3_EVENT> events = pumpUntilReady();
    double ms = (System.nanoTime() - start) / 1e6;
    NF3_EVENT error = null;
    for (NF3_EVENT event : events) {
      if (event.type == 8) error = event;
    }
    if (error != null) {
      System.out.printf("%-13s failed in %.1f ms: %s%n", what, ms, describe(error));
    } else {
      String title = browser.getCurrentTitle();
      System.out.printf("%-13s %s  ready in %.1f ms%n", what,
          title == null ? "(no title)" : "\"" + title + "\"", ms);
    }
    System.out.println("  events: " + describe(events, served.answered()));
    System.out.println("  screen: " + snapshot() + (error != null ? " (the page before stays)" : ""));
  }

  // Pages down the article to its end, one screen at a time.
  private void pageThrough() throws InterruptedException, IOException {
    while (browser.pageDown()) {
      List<NF3_EVENT> events = settle();
      System.out.println("  page down: " + describe(events, served.answered()) + " -> "
          + snapshot());
    }
  }

  // Pumps until the page is ready after the end of its loading, or until the loading ended with an
  // error.
  private List<NF3_EVENT> pumpUntilReady() throws InterruptedException {
    List<NF3_EVENT> seen = new ArrayList<>();
    boolean loaded = false;
    boolean failed = false;
    long deadline = System.currentTimeMillis() + TIMEOUT_MS;
    while (System.currentTimeMillis() < deadline) {
      int wait = browser.progress();
      NF3_EVENT[] events = browser.getEvents();
      if (events != null) {
        for (NF3_EVENT event : events) {
          seen.add(event);
          if (event.type == 8) failed = true;
          if (event.type == 11 && event.a == 0) loaded = true;
          if (event.type == 9 && loaded) return seen;
        }
      } else if (loaded && failed && wait != 0) {
        return seen;  // quiet after a failed load: no page to be ready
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

  // The events in order, each by what it means; an HTTP status with the file it belongs to, from
  // the requests the server answered meanwhile.
  private static String describe(List<NF3_EVENT> events, List<Served> answered) {
    Deque<Served> requests = new ArrayDeque<>(answered);
    List<String> told = new ArrayList<>();
    String revalidated = null;  // the file the server last answered 304 for
    for (NF3_EVENT event : events) {
      if (event.type != 22) {
        told.add(describe(event));
        continue;
      }
      String status = "HTTP " + event.a + " " + event.text;
      Served request = requests.peek();
      if (request != null && request.status() == event.a) {
        requests.poll();
        revalidated = event.a == 304 ? request.path() : null;
        told.add(status + " for " + request.path());
      } else if (revalidated != null) {
        told.add(status + " from the browser's copy of " + revalidated);
        revalidated = null;
      } else {
        told.add(status + " from the browser's copy");
      }
    }
    return told.isEmpty() ? "none" : String.join(", ", told);
  }

  private static String describe(NF3_EVENT event) {
    switch (event.type) {
      case 1: return "download \"" + event.text + "\"";
      case 3: return "script alert \"" + event.text + "\"";
      case 4: return "log-in asked for \"" + event.text + "\"";
      case 5: return "script confirm \"" + event.text + "\"";
      case 6: return "script prompt \"" + event.text + "\"";
      case 7: return "screen updated";
      case 8: return "error " + event.a + " \"" + event.text + "\"";
      case 9: return "page ready";
      case 10: return event.a != 0 ? "secure (HTTPS)" : "not secure (plain HTTP)";
      case 11: return event.a != 0 ? "loading started" : "loading ended";
      case 12: return "server certificate to confirm";
      case 13: return "page cut short: low memory";
      case 14: return "image left out: low memory";
      case 15: return "focus moved";
      case 20: return "simple view ready";
      case 21: return "address held \"" + event.text + "\"";
      case 23: return "title set";
      case 24: return "window opened";
      default: return "event " + event.type;
    }
  }

  // One request the web server answered: the file asked for and the status it answered with.
  private record Served(String path, int status) {}

  // The web server's log (Python's http.server), read as it grows: each request it answered since
  // the last reading. Without a log there is nothing to read.
  private static final class ServerLog {
    private static final Pattern REQUEST =
        Pattern.compile("\"[A-Z]+ (\\S+) HTTP/[0-9.]+\" (\\d{3}) ");
    private final Path path;
    private long read = 0;

    ServerLog(Path path) {
      this.path = path;
    }

    List<Served> answered() throws IOException {
      List<Served> requests = new ArrayList<>();
      if (path == null) return requests;
      try (RandomAccessFile log = new RandomAccessFile(path.toFile(), "r")) {
        long length = log.length();
        if (length <= read) return requests;
        byte[] bytes = new byte[(int) Math.min(length - read, 1 << 20)];
        log.seek(read);
        log.readFully(bytes);
        int whole = bytes.length;  // a line still being written waits for the next reading
        while (whole > 0 && bytes[whole - 1] != '\n') --whole;
        read += whole;
        for (String line : new String(bytes, 0, whole, StandardCharsets.UTF_8).split("\n")) {
          Matcher request = REQUEST.matcher(line);
          if (request.find()) {
            requests.add(new Served(request.group(1), Integer.parseInt(request.group(2))));
          }
        }
      }
      return requests;
    }
  }
}
