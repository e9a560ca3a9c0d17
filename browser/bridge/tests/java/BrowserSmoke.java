import com.tessar.browser.NF3_BROWSER;
import com.tessar.browser.NF3_EVENT;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * Loads libnetfront as the framework does and browses a local page: every native binds, the page
 * becomes ready, and the browser stops cleanly.
 */
public final class BrowserSmoke {
  public static void main(String[] args) throws Exception {
    Path folder = Files.createTempDirectory("browser-smoke");
    String fonts = "/usr/share/fonts/truetype/dejavu/DejaVuSans";
    Files.writeString(folder.resolve("netfront.ini"), "normalfont=" + fonts + ".ttf\n"
        + "boldfont=" + fonts + "-Bold.ttf\nitalicfont=" + fonts + "-Oblique.ttf\n"
        + "italicboldfont=" + fonts + "-BoldOblique.ttf\nmaxfont=48\n");
    Path page = Files.writeString(folder.resolve("page.html"),
        "<html><head><title>Smoke</title></head><body><h1>Hello</h1></body></html>");

    NF3_BROWSER browser = new NF3_BROWSER();
    browser.setDirectory(NF3_BROWSER.DIRECTORY_PREFERENCES, folder.toString());
    if (!browser.initialize()) throw new AssertionError("initialize");
    browser.gotoURL(page.toUri().toString());
    boolean ready = false;
    long deadline = System.currentTimeMillis() + 20000;
    while (!ready && System.currentTimeMillis() < deadline) {
      int wait = browser.progress();
      NF3_EVENT[] events = browser.getEvents();
      if (events != null) {
        for (NF3_EVENT event : events) ready |= event.type == 9;
      }
      if (wait > 0) Thread.sleep(Math.min(wait, 5));
    }
    if (!ready) throw new AssertionError("the page never became ready");
    if (!"Smoke".equals(browser.getCurrentTitle())) {
      throw new AssertionError("title " + browser.getCurrentTitle());
    }
    if (browser.finalize_() != 0) throw new AssertionError("finalize_");
    if (browser.progress() != 0 || browser.getEvents() != null) {
      throw new AssertionError("still running");
    }
    Files.delete(page);
    Files.delete(folder.resolve("netfront.ini"));
    Files.delete(folder);
    System.out.println("browser natives bound, page ready, browser stopped");
  }
}
