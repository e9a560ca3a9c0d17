import com.tessar.util.framebuffer.FrameBufferException;
import com.tessar.util.framebuffer.FrameBufferJNI;
import java.awt.Rectangle;

/** Loads libjniscreen as the framework does: every native binds and the driver is found. */
public final class ScreenSmoke {
  public static void main(String[] args) {
    Rectangle[] one = {new Rectangle(1, 2, 3, 4)};
    FrameBufferJNI.sendFullScreenUpdate(1);
    FrameBufferJNI.sendFullScreenUpdate(true);
    FrameBufferJNI.sendAreaUpdate(1, one);
    FrameBufferJNI.sendAreaUpdate(false, one);
    FrameBufferJNI.sendFXUpdate(5, 7, null);
    FrameBufferJNI.rotateDisplay(1);
    FrameBufferJNI.rotateDisplayAndRestoreDisplayOnFlip(0, true);
    if (FrameBufferJNI.getDisplayDPI() <= 0) throw new AssertionError("dpi");
    FrameBufferJNI.getDisplayOrientation();
    try {
      FrameBufferJNI.sendAreaUpdate(1, null);
      throw new AssertionError("a null array was taken");
    } catch (FrameBufferException expected) {
      if (expected.errorCode != -2) throw new AssertionError("errorCode " + expected.errorCode);
    }
    System.out.println("screen natives bound");
  }
}
