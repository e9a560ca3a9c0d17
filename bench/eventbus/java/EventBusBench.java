import com.norvik.ebook.pl.service.VespPropertyProvider;
import com.tessar.quarn.DBus;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.SynchronousQueue;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.Consumer;

/**
 * What the messaging bridge costs beside the same hand-off between two Java threads:
 *  - events per second from sendEvent to a subscriber's onVespEvent, against a producer and a
 *    consumer thread joined by a SynchronousQueue (one hand-off per event) and by a
 *    LinkedBlockingQueue (which, like the service, queues events without waiting);
 *  - the median round trip of a property read answered by a Java provider on the other
 *    connection, against a request and an answer passed through two SynchronousQueues.
 * Prints the ratios (bridge cost / pure Java cost); the goal is at most 3.
 */
public final class EventBusBench {
  private static final String FRAMEWORK = "com.tessar.framework";
  private static final int EVENTS = 200_000;
  private static final int ROUND_TRIPS = 20_000;
  private static final int ROUNDS = 5;
  private static final double GOAL = 3.0;

  private static final AtomicInteger received = new AtomicInteger();
  private static volatile CountDownLatch allReceived;
  private static volatile int expected;

  private static final VespPropertyProvider PROVIDER =
      new VespPropertyProvider() {
        @Override
        public String getStringProperty(String name) {
          return name;
        }

        @Override
        public int getIntProperty(String name) {
          return name.length();
        }

        @Override
        public void setProperty(String name, String value) {}

        @Override
        public void setProperty(String name, int value) {}
      };

  private static void onEvent(List<Object> event) {
    if (received.incrementAndGet() == expected) allReceived.countDown();
  }

  public static void main(String[] args) throws Exception {
    DBus.setEventHandler(EventBusBench::onEvent);
    DBus.open();
    DBus.subscribeTo(FRAMEWORK);
    DBus.registerProperty("bench.value", PROVIDER, 0, DBus.FLAG_READ);
    if (!BenchPeer.open("bench.peer")) throw new AssertionError("the peer could not connect");

    double bridgeRate = 0;
    double handOffRate = 0;
    double javaRate = 0;
    double bridgeTrip = Double.MAX_VALUE;
    double javaTrip = Double.MAX_VALUE;
    // The first round warms both paths up; each figure is the best of the rounds.
    for (int round = 0; round < ROUNDS; ++round) {
      bridgeRate = Math.max(bridgeRate, bridgeEventsPerSecond());
      handOffRate = Math.max(handOffRate, javaEventsPerSecond(new SynchronousQueue<>()));
      javaRate = Math.max(javaRate, javaEventsPerSecond(new LinkedBlockingQueue<>()));
      bridgeTrip = Math.min(bridgeTrip, bridgeRoundTripMedianNanos());
      javaTrip = Math.min(javaTrip, javaRoundTripMedianNanos());
    }
    BenchPeer.close();
    DBus.close();

    double handOffRatio = handOffRate / bridgeRate;
    double queueRatio = javaRate / bridgeRate;
    double tripRatio = bridgeTrip / javaTrip;
    System.out.printf(
        "events: bridge %.0f/s, pure Java SynchronousQueue %.0f/s, cost ratio %.2f"
            + " (goal <= %.0f: %s)%n",
        bridgeRate, handOffRate, handOffRatio, GOAL, handOffRatio <= GOAL ? "met" : "missed");
    System.out.printf(
        "events: bridge %.0f/s, pure Java LinkedBlockingQueue %.0f/s, cost ratio %.2f%n",
        bridgeRate, javaRate, queueRatio);
    System.out.printf(
        "property round trip median: bridge %.1f us, pure Java %.1f us, ratio %.2f"
            + " (goal <= %.0f: %s)%n",
        bridgeTrip / 1000, javaTrip / 1000, tripRatio, GOAL, tripRatio <= GOAL ? "met" : "missed");
  }

  private static List<Object> eventParameters(int i) {
    return List.of("page", i);
  }

  private static double bridgeEventsPerSecond() throws Exception {
    received.set(0);
    expected = EVENTS;
    allReceived = new CountDownLatch(1);
    long start = System.nanoTime();
    for (int i = 0; i < EVENTS; ++i) DBus.sendEvent("bench", eventParameters(i));
    if (!allReceived.await(120, TimeUnit.SECONDS)) throw new AssertionError("events were lost");
    return EVENTS / ((System.nanoTime() - start) / 1e9);
  }

  private static double javaEventsPerSecond(BlockingQueue<List<Object>> queue) throws Exception {
    AtomicInteger count = new AtomicInteger();
    Consumer<List<Object>> handler = event -> count.incrementAndGet();
    Thread consumer =
        new Thread(
            () -> {
              try {
                for (int i = 0; i < EVENTS; ++i) handler.accept(queue.take());
              } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
              }
            });
    long start = System.nanoTime();
    consumer.start();
    for (int i = 0; i < EVENTS; ++i) queue.put(eventParameters(i));
    consumer.join();
    if (count.get() != EVENTS) throw new AssertionError("events were lost");
    return EVENTS / ((System.nanoTime() - start) / 1e9);
  }

  private static double bridgeRoundTripMedianNanos() {
    long[] times = new long[ROUND_TRIPS];
    for (int i = 0; i < ROUND_TRIPS; ++i) {
      long start = System.nanoTime();
      int value = BenchPeer.getIntProperty(FRAMEWORK, "bench.value");
      times[i] = System.nanoTime() - start;
      if (value != "bench.value".length()) throw new AssertionError("property read " + value);
    }
    return median(times);
  }

  private static double javaRoundTripMedianNanos() throws Exception {
    SynchronousQueue<String> requests = new SynchronousQueue<>();
    SynchronousQueue<Integer> answers = new SynchronousQueue<>();
    AtomicReference<Throwable> failure = new AtomicReference<>();
    Thread owner =
        new Thread(
            () -> {
              try {
                for (int i = 0; i < ROUND_TRIPS; ++i) {
                  answers.put(PROVIDER.getIntProperty(requests.take()));
                }
              } catch (Throwable t) {
                failure.set(t);
              }
            });
    owner.start();
    long[] times = new long[ROUND_TRIPS];
    for (int i = 0; i < ROUND_TRIPS; ++i) {
      long start = System.nanoTime();
      requests.put("bench.value");
      int value = answers.take();
      times[i] = System.nanoTime() - start;
      if (value != "bench.value".length()) throw new AssertionError("property read " + value);
    }
    owner.join();
    if (failure.get() != null) throw new AssertionError(failure.get());
    return median(times);
  }

  private static double median(long[] times) {
    long[] sorted = times.clone();
    Arrays.sort(sorted);
    return sorted[sorted.length / 2];
  }
}
