import com.tessar.util.fs.Util;

/** Loads libjnistorage as the framework does and calls each native once. */
public final class StorageSmoke {
  public static void main(String[] args) {
    if (Util.getCapacity("/") <= 0) throw new AssertionError("capacity of /");
    if (Util.getFreeSpace("/no/such/path") != -1) throw new AssertionError("free space");
    if (Util.isReadOnly("/no/such/path")) throw new AssertionError("isReadOnly");
    if (Util.setReadOnly("/no/such/path")) throw new AssertionError("setReadOnly");
    if (Util.clearReadOnly("/no/such/path")) throw new AssertionError("clearReadOnly");
    Util.flushPendingWrites();
    System.out.println("storage natives bound");
  }
}
