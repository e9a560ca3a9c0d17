import com.norvik.ebook.pl.service.ServiceException;
import com.norvik.ebook.pl.service.VespPropertyProvider;
import com.tessar.quarn.DBus;
import com.tessar.testing.EventRecorder;
import com.tessar.testing.TestProvider;
import java.util.List;

/**
 * Loads libeventbusjni as the framework does, makes both callback threads call into Java, closes,
 * and returns from main: the JVM must then end on its own.
 */
public final class EventBusSmoke {
  public static void main(String[] args) throws Exception {
    EventRecorder.install();
    DBus.open();
    DBus.subscribeTo("com.tessar.framework");
    DBus.sendEvent("hello", List.of("world", 42));
    if (!EventRecorder.await(1, 10000)) throw new AssertionError("no event arrived");
    String[] events = EventRecorder.take();
    if (!events[0].equals("S:com.tessar.framework|S:hello|S:world|I:42")) {
      throw new AssertionError("event " + events[0]);
    }
    VespPropertyProvider provider = new TestProvider(7, "seven", false);
    DBus.registerProperty("answer", provider, 0, DBus.FLAG_READ);
    // The framework reading its own property goes through the service's property thread.
    int answer = DBus.getIntProperty("com.tessar.framework", "answer");
    if (answer != 7) throw new AssertionError("property " + answer);
    try {
      DBus.unsubscribeFrom("com.tessar.framework");
      throw new AssertionError("unsubscribeFrom returned");
    } catch (ServiceException expected) {
      if (!expected.getMessage().equals("Unsupported function.")) throw expected;
    }
    DBus.close();
    System.out.println("eventbus natives bound; both callback threads used; closed");
  }
}
