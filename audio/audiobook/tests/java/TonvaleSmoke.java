import com.tessar.sound.tonvale.TonvaleMeta;
import com.tessar.sound.tonvale.TonvaleMetaException;

/** Loads libjnitonvale as the framework does and reads a book that is not there. */
public final class TonvaleSmoke {
  public static void main(String[] args) {
    try {
      TonvaleMeta.getContentInformation("/nonexistent/tonvale-smoke.qzf");
      throw new AssertionError("no exception for a missing book");
    } catch (TonvaleMetaException e) {
      String expected =
          "cannot open file \"/nonexistent/tonvale-smoke.qzf\" for metadata query (err=-1)";
      if (!expected.equals(e.getMessage())) throw new AssertionError(e.getMessage());
    }
    try {
      TonvaleMeta.getContentInformation(null);
      throw new AssertionError("no exception for a null path");
    } catch (TonvaleMetaException e) {
      if (!"filename is null".equals(e.getMessage())) throw new AssertionError(e.getMessage());
    }
    System.out.println("tonvale natives bound");
  }
}
