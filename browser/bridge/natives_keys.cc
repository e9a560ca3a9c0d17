// Natives of com/tessar/browser/NF3_BROWSER for key events: the AWT key code, character and
// modifiers of a java.awt.event.KeyEvent become the kit's (key_input.h). The AWT constants are
// read by name from the classes at every event, so the mapping follows the Java library it runs
// with. A lookup Java cannot answer clears its exception and drops the event.

#include "browser/bridge/natives_keys.h"

#include <iterator>
#include <string_view>

#include "browser/bridge/jni_support.h"
#include "browser/bridge/key_input.h"
#include "common/jni/scoped_local_ref.h"

namespace {

using tessar::jni::ScopedLocalRef;

constexpr char kKeyEventClass[] = "java/awt/event/KeyEvent";
constexpr char kInputEventClass[] = "java/awt/event/InputEvent";

// The keys tested before the digit and letter rule, and those after it, in the order of testing.
constexpr const char* kKeysFirst[] = {"VK_ENTER", "VK_F24", "VK_LEFT", "VK_RIGHT", "VK_UP",
                                      "VK_DOWN"};
constexpr const char* kKeysAfter[] = {
    "VK_SPACE",         "VK_ALT",
    "VK_SHIFT",         "VK_CONTROL",
    "VK_META",          "VK_BACK_SPACE",
    "VK_TAB",           "VK_ESCAPE",
    "VK_DELETE",        "VK_INSERT",
    "VK_PAGE_DOWN",     "VK_PAGE_UP",
    "VK_END",           "VK_HOME",
    "VK_MULTIPLY",      "VK_ADD",
    "VK_SEPARATOR",     "VK_SUBTRACT",
    "VK_DECIMAL",       "VK_DIVIDE",
    "VK_CANCEL",        "VK_CLEAR",
    "VK_COMMA",         "VK_MINUS",
    "VK_PERIOD",        "VK_SLASH",
    "VK_SEMICOLON",     "VK_EQUALS",
    "VK_OPEN_BRACKET",  "VK_BACK_SLASH",
    "VK_CLOSE_BRACKET", "VK_AMPERSAND",
    "VK_ASTERISK",      "VK_QUOTEDBL",
    "VK_LESS",          "VK_GREATER",
    "VK_BRACELEFT",     "VK_BRACERIGHT",
    "VK_BACK_QUOTE",    "VK_QUOTE",
    "VK_AT",            "VK_COLON",
    "VK_CIRCUMFLEX",    "VK_DOLLAR",
    "VK_EURO_SIGN",     "VK_EXCLAMATION_MARK",
    "VK_INVERTED_EXCLAMATION_MARK", "VK_LEFT_PARENTHESIS",
    "VK_NUMBER_SIGN",   "VK_PLUS",
    "VK_RIGHT_PARENTHESIS", "VK_UNDERSCORE",
    "VK_DEAD_TILDE",    "VK_F1",
    "VK_F2",            "VK_F3",
    "VK_F4",            "VK_F5",
    "VK_F6",            "VK_F7",
    "VK_F8",            "VK_F9",
    "VK_F10",           "VK_F11",
    "VK_F12",           "VK_F13",
    "VK_F14",           "VK_F15",
    "VK_F16",           "VK_F17",
    "VK_F18",           "VK_F19",
    "VK_F20",           "VK_F21",
    "VK_F22",           "VK_F23",
    "VK_UNDEFINED",
};
static_assert(std::string_view(kKeysAfter[std::size(kKeysAfter) - 1]) == "VK_UNDEFINED",
              "the typed-character code is told by its place");

// Each AWT modifier mask (both spellings) with its kit bit.
struct ModifierMask {
  const char* name;
  int32_t bit;
};
constexpr ModifierMask kModifierMasks[] = {
    {"ALT_DOWN_MASK", TKEYMOD_ALT},       {"ALT_MASK", TKEYMOD_ALT},
    {"SHIFT_DOWN_MASK", TKEYMOD_SHIFT},   {"SHIFT_MASK", TKEYMOD_SHIFT},
    {"CTRL_DOWN_MASK", TKEYMOD_CTRL},     {"CTRL_MASK", TKEYMOD_CTRL},
    {"META_DOWN_MASK", TKEYMOD_META},     {"META_MASK", TKEYMOD_META},
    {"BUTTON1_DOWN_MASK", 0x10},          {"BUTTON1_MASK", 0x10},
    {"BUTTON2_DOWN_MASK", 0x20},          {"BUTTON2_MASK", 0x20},
    {"BUTTON3_DOWN_MASK", 0x40},          {"BUTTON3_MASK", 0x40},
};

// A static int constant of `owner`; false (exception cleared) when Java has none by that name.
bool StaticInt(JNIEnv* env, jclass owner, const char* name, jint* value) {
  jfieldID field = env->GetStaticFieldID(owner, name, "I");
  if (nfbridge::ClearException(env) || field == nullptr) return false;
  *value = env->GetStaticIntField(owner, field);
  return !nfbridge::ClearException(env);
}

constexpr int kNotAmong = -1;

// The index of the name in `names` whose constant is `key`, or kNotAmong. A constant Java cannot
// give counts as no match for its name alone.
template <size_t N>
int MatchKey(JNIEnv* env, jclass key_event, const char* const (&names)[N], jint key) {
  for (size_t n = 0; n < N; ++n) {
    jint value = 0;
    if (StaticInt(env, key_event, names[n], &value) && value == key) return static_cast<int>(n);
  }
  return kNotAmong;
}

// "0" to "9" and "A" to "Z": AWT codes these keys by their upper-case character.
bool IsDigitOrLetter(jint key) {
  return (key >= 0x30 && key <= 0x39) || (key >= 0x41 && key <= 0x5A);
}

// What one key event says, as Java gave it.
struct KeyEventValues {
  jint code = 0;
  jint character = 0;
  jmethodID modifiers = nullptr;  // getModifiersEx, read once the key is known to be mapped
};

// Reads the event's key code and character; false (exception cleared) when Java could not.
bool ReadKeyEvent(JNIEnv* env, jobject event, KeyEventValues* values) {
  ScopedLocalRef<jclass> key_event(env, env->FindClass(kKeyEventClass));
  if (nfbridge::ClearException(env) || key_event.get() == nullptr) return false;
  jmethodID code = env->GetMethodID(key_event.get(), "getKeyCode", "()I");
  if (nfbridge::ClearException(env) || code == nullptr) return false;
  jmethodID character = env->GetMethodID(key_event.get(), "getKeyChar", "()C");
  if (nfbridge::ClearException(env) || character == nullptr) return false;
  values->modifiers = env->GetMethodID(key_event.get(), "getModifiersEx", "()I");
  if (nfbridge::ClearException(env) || values->modifiers == nullptr) return false;
  values->code = env->CallIntMethod(event, code);
  if (nfbridge::ClearException(env)) return false;
  values->character = env->CallCharMethod(event, character);
  return !nfbridge::ClearException(env);
}

bool IsHighSurrogate(jint c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(jint c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Java hands a character beyond the Basic Multilingual Plane as two events, each with one half of
// its UTF-16 pair. The first half waits here for the second, so that the kit gets the character
// whole; a half without its partner becomes U+FFFD. Each native pairs its own events.
class SurrogatePairing {
 public:
  // False while `character` is a first half that waits; else true with the character to use.
  bool Take(jint character, jint* whole) {
    const jint high = high_;
    high_ = 0;
    if (IsHighSurrogate(character)) {
      high_ = character;
      return false;
    }
    if (IsLowSurrogate(character)) {
      *whole = high != 0 ? 0x10000 + ((high - 0xD800) << 10) + (character - 0xDC00) : 0xFFFD;
      return true;
    }
    *whole = character;
    return true;
  }

 private:
  jint high_ = 0;
};

SurrogatePairing gPressedPairing;
SurrogatePairing gReleasedPairing;
SurrogatePairing gTypedPairing;

enum class KeyNative { kPressed, kReleased, kTyped };

jint HandleKeyEvent(JNIEnv* env, jobject event, KeyNative which) {
  if (event == nullptr) return 0;
  KeyEventValues values;
  if (!ReadKeyEvent(env, event, &values)) return 0;
  jint code = TKEY_CHARACTER;
  jint character = TKEY_NO_CHARACTER;
  if (!MapAWTKeyCode(env, values.code, values.character, &code, &character)) return 0;

  SurrogatePairing& pairing = which == KeyNative::kPressed    ? gPressedPairing
                              : which == KeyNative::kReleased ? gReleasedPairing
                                                              : gTypedPairing;
  // Only a typed character (VK_UNDEFINED) carries a character of the text: its halves are
  // joined; every other key keeps the character Java gave it.
  jint event_character = values.character;
  if (code == TKEY_CHARACTER) {
    if (!pairing.Take(values.character, &event_character)) return 1;  // the first half waits
    character = event_character;
  }

  const jint awt_modifiers = env->CallIntMethod(event, values.modifiers);
  if (nfbridge::ClearException(env)) return 0;
  jint modifiers = 0;
  MapAWTModifiers(env, awt_modifiers, &modifiers);

  switch (which) {
    case KeyNative::kPressed: {
      const int32_t taken = NF_OnFormElement(code, event_character, modifiers, 1);
      return taken != 0 ? taken : NF_KeyPressed(code, character, modifiers);
    }
    case KeyNative::kTyped: {
      const int32_t taken = NF_OnFormElement(code, event_character, modifiers, 0);
      return taken != 0 ? taken : NF_KeyTyped(code, character, modifiers);
    }
    case KeyNative::kReleased:
      return NF_KeyReleased(code, character, modifiers);
  }
  return 0;
}

}  // namespace

int32_t MapAWTKeyCode(JNIEnv* env, int32_t key, int32_t character, int32_t* kit_code,
                      int32_t* kit_character) {
  if (kit_code == nullptr) return 0;
  ScopedLocalRef<jclass> key_event(env, env->FindClass(kKeyEventClass));
  if (nfbridge::ClearException(env) || key_event.get() == nullptr) return 0;
  const int first = MatchKey(env, key_event.get(), kKeysFirst, key);
  int after = kNotAmong;
  if (first == kNotAmong && !IsDigitOrLetter(key)) {
    after = MatchKey(env, key_event.get(), kKeysAfter, key);
    if (after == kNotAmong) return 0;
  }
  // Enter carries a line feed. VK_UNDEFINED is the code of a typed character: the event's own
  // character goes with it. Every other key carries no character.
  *kit_code = TKEY_CHARACTER + key;
  if (kit_character != nullptr) {
    const bool typed = after == static_cast<int>(std::size(kKeysAfter)) - 1;
    *kit_character = first == 0 ? '\n' : typed ? character : TKEY_NO_CHARACTER;
  }
  return 1;
}

int32_t MapAWTModifiers(JNIEnv* env, int32_t modifiers, int32_t* kit_modifiers) {
  if (kit_modifiers == nullptr) return 0;
  *kit_modifiers = 0;
  ScopedLocalRef<jclass> input_event(env, env->FindClass(kInputEventClass));
  if (nfbridge::ClearException(env) || input_event.get() == nullptr) return 1;
  for (const ModifierMask& mask : kModifierMasks) {
    jint value = 0;
    if (StaticInt(env, input_event.get(), mask.name, &value) && (modifiers & value) != 0) {
      *kit_modifiers |= mask.bit;
    }
  }
  return 1;
}

extern "C" {

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_keyPressed(JNIEnv* env, jobject,
                                                                      jobject event) {
  return HandleKeyEvent(env, event, KeyNative::kPressed);
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_keyReleased(JNIEnv* env, jobject,
                                                                       jobject event) {
  return HandleKeyEvent(env, event, KeyNative::kReleased);
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_keyTyped(JNIEnv* env, jobject,
                                                                    jobject event) {
  return HandleKeyEvent(env, event, KeyNative::kTyped);
}

}  // extern "C"
