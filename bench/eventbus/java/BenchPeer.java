/** Another service on the messaging bus, as a second process would be (see bench_peer.cc). */
final class BenchPeer {
  static {
    System.loadLibrary("eventbus_bench_peer");
  }

  private BenchPeer() {}

  static native boolean open(String service);

  static native void close();

  /** The value, or Integer.MIN_VALUE when the service answered with an error. */
  static native int getIntProperty(String source, String name);
}
