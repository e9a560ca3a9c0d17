import com.tessar.sound.taglib.Taglib;
import com.tessar.sound.taglib.TaglibException;
import java.nio.file.Files;
import java.nio.file.Path;

/** Loads libjnitagreader as the framework does and calls each native once. */
public final class TaglibSmoke {
  interface Call {
    Object run() throws TaglibException;
  }

  static void expect(String message, Call call) {
    try {
      call.run();
    } catch (TaglibException e) {
      if (!message.equals(e.getMessage())) throw new AssertionError(e.getMessage());
      return;
    }
    throw new AssertionError("no exception, expected " + message);
  }

  public static void main(String[] args) throws Exception {
    Path text = Files.createTempFile("taglib-smoke", ".txt");
    try {
      Files.writeString(text, "no audio here\n");
      String name = text.toString();
      expect("Could not open file", () -> Taglib.getContentInformation(name));
      expect("No ID3v2 tag found.", () -> Taglib.id3v2GetFrameListMapKeys(name));
      expect("No ID3v2 tag found.", () -> Taglib.id3v2GetFrameList("TIT2", name));
      expect("No ID3v2 tag found.", () -> Taglib.id3v2GetAPICFrameList(name));
      expect("Filename is null", () -> Taglib.getContentInformation(null));
      expect("key is null", () -> Taglib.id3v2GetFrameList(null, name));
    } finally {
      Files.delete(text);
    }
    System.out.println("tag reader natives bound");
  }
}
