import com.tessar.util.misc.Util;
import java.nio.charset.StandardCharsets;

/** Loads libjnisysutil as the framework does and calls the natives that cannot harm the machine. */
public final class SysutilSmoke {
  public static void main(String[] args) {
    Util.sysInitSyslog("sysutil-smoke");
    // An incomplete line is kept for later, so nothing reaches this machine's log.
    byte[] text = "partial line".getBytes(StandardCharsets.UTF_8);
    int consumed = Util.sysSyslog(text, text.length);
    if (consumed != 0) throw new AssertionError("sysSyslog consumed " + consumed);
    if (Util.makePathHidden("/nonexistent/path") != -1) throw new AssertionError("makePathHidden");
    System.out.println("sysutil natives bound");
  }
}
