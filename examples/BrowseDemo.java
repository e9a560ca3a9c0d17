import com.tessar.browser.NF3_BROWSER;
import com.tessar.browser.NF3_EVENT;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * Browses the demo site as the reader's framework does: starts the browser, loads each page,
 * pumps it until it is ready, writes the screen it shows (a PNG into SCREENAWT_SNAPSHOT_DIR), and
 * pages through the long article.
 *
 * <p>Usage: BrowseDemo PREFERENCE_FOLDER BASE_URL
 */
public final class BrowseDemo {
  private static final String[] PAGES = {"index.html", "article.html", "table.html", "form.html"};
  private static final long TIMEOUT_MS = 30000;

  private final NF3_BROWSER browser = new NF3_BROWSER();
  private final String snapshots = System.getenv("SCREENAWT_SNAPSHOT_DIR");
  private int screens = 0;

  public static void main(String[] args) throws InterruptedException {
    if (args.length != 2) {
      System.err.println("usage: BrowseDemo PREFERENCE_FOLDER BASE_URL");
      System.exit(2);
    }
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
    browser.finalize_();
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
