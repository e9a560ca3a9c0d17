import java.io.File;

/** Prints what the storage and system-utility bridges report for a folder. */
public final class StorageDemo {
  public static void main(String[] args) throws Exception {
    String folder = new File(args.length > 0 ? args[0] : ".").getCanonicalPath();
    // Loading the classes loads libjnistorage and libjnisysutil through System.loadLibrary.
    Class.forName("com.tessar.util.misc.Util");
    int capacity = com.tessar.util.fs.Util.getCapacity(folder);
    int free = com.tessar.util.fs.Util.getFreeSpace(folder);
    boolean readOnly = com.tessar.util.fs.Util.isReadOnly(folder);
    System.out.println("folder:     " + folder);
    System.out.println("capacity:   " + capacity + " KiB");
    System.out.println("free space: " + free + " KiB");
    System.out.println("read-only:  " + readOnly);
  }
}
