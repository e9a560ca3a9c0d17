/*
 * Drives the browser's Java class from gtest through JNI. SetUp replaces the port's host lookup
 * with a loopback-only one, resets the kit and the screen, and then creates one browser object;
 * TearDown finalizes that object and restores the global state it leaves behind. Start writes
 * netfront.ini with every default key, points the preference directory at it and calls initialize.
 * Int, Bool, Object and Void look up each native by name and signature on every call, and they
 * fail the test on a missing method or a pending exception. PumpUntil and Settle alternate
 * progress() and getEvents() and collect every event in order, with a deadline that records a
 * failure instead of hanging.
 */
#include "browser/bridge/tests/browser_fixture.h"

#include <stdarg.h>

#include <arpa/inet.h>
#include <netdb.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "browser/bridge/http_settings.h"
#include "browser/bridge/view_modes.h"
#include "browser/port/port_seams.h"
#include "common/jni/java_string.h"
#include "common/jni/scoped_local_ref.h"
#include "platform/netfront/include/netfront_testing.h"
#include "platform/netfront/include/nf_viewport.h"
#include "platform/screenawt/screenawt_testing.h"

namespace nfbridge::testing {

using tessar::jni::ScopedLocalRef;

namespace {

// SetUp creates an object of this class; calling UseBrowserClass with another name replaces that
// object.
constexpr char kBrowserClass[] = "com/tessar/browser/NF3_BROWSER";
// Path stem that each of the four font keys extends with a suffix and ".ttf".
constexpr char kFonts[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans";
// Directory number that Start passes to setDirectory along with the preference folder.
constexpr int kPreferenceDirectory = 4;

// Every key any test changes, with the value the others run with.
const std::vector<std::pair<std::string, std::string>>& ConfigDefaults() {
  // Built once on first use and returned by reference. WriteConfig writes the keys in this order,
  // so the order of keys in the file does not depend on a test's map.
  static const std::vector<std::pair<std::string, std::string>> defaults = {
      {"normalfont", std::string(kFonts) + ".ttf"},
      {"boldfont", std::string(kFonts) + "-Bold.ttf"},
      {"italicfont", std::string(kFonts) + "-Oblique.ttf"},
      {"italicboldfont", std::string(kFonts) + "-BoldOblique.ttf"},
      {"maxfont", "48"},
      {"heaplimit", "8388608"},
      {"opt_earlyready", "1"},
      {"opt_nopaint", "0"},
      {"pagereadyidlelimit", "10"},
      {"httpcompression", "1"},
      {"urlintercept", "0"},
      {"scrolladj", "0"},
      {"conntimeout", "30000"},
      {"reqtimeout", "30000"},
      {"rsptimeout", "30000"},
      {"keepalivesleep", "1"},
      {"strictnscookie", "0"},
      {"javascripturls", "0"},
      {"servercertconfirm", "1"},
      {"dlusefname", "1"},
      {"dlexts", "prc vrel txt qvx"},
      {"maxviewdomains", "50"},
      {"viewmodeflush", "1"},
      {"regionheight", "0"},
      {"regionoffset", "0"},
      {"regionempty", "0"},
      {"pagenumtop", "0"},
      {"fontsize1", "50"},
      {"fontsize2", "75"},
      {"fontsize3", "100"},
      {"fontsize4", "150"},
      {"fontsize5", "200"},
      {"fontsize6", "250"},
      {"fontsize7", "300"},
      {"fontsize8", "350"},
      {"drawfocushighlight", "1"},
      {"textlinks_usefullfocus", "0"},
      {"smartfocushandler", "1"},
  };
  return defaults;
}

// A function-local static lets the lookup seam, which is a plain function pointer with no context,
// reach the list. ResolveToLoopback replaces the whole list, and SetUp resets it to just
// "localhost".
std::vector<std::string>& LoopbackNames() {
  static std::vector<std::string> names;
  return names;
}

// The name lookup of the port in tests: the names given and numeric addresses, nothing else.
struct hostent* LoopbackOnly(const char* name) {
  // These are statics because the returned hostent must outlive the call. Each call overwrites the
  // previous answer.
  static in_addr address;
  static char* addresses[2] = {reinterpret_cast<char*>(&address), nullptr};
  static hostent entry{};
  const std::vector<std::string>& names = LoopbackNames();
  if (std::find(names.begin(), names.end(), name) != names.end()) {
    inet_pton(AF_INET, "127.0.0.1", &address);
  } else if (inet_pton(AF_INET, name, &address) != 1) {
    h_errno = HOST_NOT_FOUND;
    return nullptr;
  }
  // h_name points into the caller's string, so it stays valid only as long as that string does.
  entry.h_name = const_cast<char*>(name);
  entry.h_addrtype = AF_INET;
  entry.h_length = 4;
  // The list holds one address, followed by the null pointer that ends it.
  entry.h_addr_list = addresses;
  return &entry;
}

}  // namespace

// Each event is written as "(type,a,b)" with ",\"text\"" added when text is present, followed by a
// space. For example, {9,0,0,"x"} becomes (9,0,0,"x").
std::string Describe(const std::vector<JavaEvent>& events) {
  std::ostringstream out;
  for (const JavaEvent& e : events) {
    out << "(" << e.type << "," << e.a << "," << e.b;
    if (e.text) out << ",\"" << *e.text << "\"";
    out << ") ";
  }
  return out.str();
}

std::vector<JavaEvent> OfType(const std::vector<JavaEvent>& events, int type) {
  std::vector<JavaEvent> found;
  for (const JavaEvent& e : events) {
    if (e.type == type) found.push_back(e);
  }
  return found;
}

// A linear scan starting at `from`. When `a` is empty, only the type is compared. A `from` at or
// past the end returns -1.
int IndexOf(const std::vector<JavaEvent>& events, int type, std::optional<int> a, size_t from) {
  for (size_t i = from; i < events.size(); ++i) {
    if (events[i].type == type && (!a || events[i].a == *a)) return static_cast<int>(i);
  }
  return -1;
}

void BrowserTest::SetUp() {
  JvmTest::SetUp();
  // Global kit, lookup and screen state is all set before the browser object is created at the end
  // of SetUp.
  NetFrontTesting_Reset();
  ResolveToLoopback({"localhost"});
  // From here on, every host lookup through the port seams goes to LoopbackOnly; TearDown restores
  // the defaults.
  tessar::port::Seams().gethostbyname = &LoopbackOnly;
  screenawt::testing::Reset(600, 800, 4);
  UseBrowserClass(kBrowserClass);
}

void BrowserTest::TearDown() {
  // The finalize_ native is called while the object is still in use, before the global state below
  // is reset.
  if (browser_ != nullptr) Int("finalize_", "()I");
  // The directories outlive a browser: the next test starts without a download, persistent or
  // cache one.
  NF_SetDirectory(NF_DIR_DOWNLOADS, "");
  NF_SetDirectory(NF_DIR_PERSISTENT_FILES, "");
  NF_SetDirectory(NF_DIR_CACHE_FILES, "");
  // So do the view modes, which a shutdown leaves as they are.
  gCurrentViewMode = gDefaultViewMode = 2;
  NetFrontTesting_Reset();
  // Restores every port seam, including the host lookup replaced in SetUp.
  tessar::port::Seams() = tessar::port::DefaultSeams();
  JvmTest::TearDown();
}

void BrowserTest::UseBrowserClass(const char* class_name) {
  // ASSERT_* returns only from this function. A failure here lets SetUp carry on, with browser_
  // left as it was.
  browser_class_ = FindClassOrFail(class_name);
  ASSERT_NE(browser_class_, nullptr);
  jmethodID init = env_->GetMethodID(browser_class_, "<init>", "()V");
  ASSERT_NE(init, nullptr);
  browser_ = Checked(env_->NewObject(browser_class_, init));
  ASSERT_NE(browser_, nullptr);
}

void BrowserTest::ServePage(const std::string& path, std::string html) {
  // The HTML is moved into the handler, which builds a new response for each request to the path.
  server_.Route(path, [html = std::move(html)](const tessar::testing::HttpServer::Request&) {
    return tessar::testing::HttpServer::Response::Html(html);
  });
}

void BrowserTest::WriteConfig(const std::map<std::string, std::string>& settings) {
  std::string text;
  // Every default key is written, with the test's value used where one is given. For example,
  // {{"maxfont","24"}} writes "maxfont=24" instead of "maxfont=48" and leaves the other keys at
  // their defaults.
  for (const auto& [key, value] : ConfigDefaults()) {
    auto given = settings.find(key);
    text += key + "=" + (given != settings.end() ? given->second : value) + "\n";
  }
  // A key outside the defaults fails the test and is never written to the file.
  for (const auto& [key, value] : settings) {
    bool known = false;
    for (const auto& entry : ConfigDefaults()) known = known || entry.first == key;
    EXPECT_TRUE(known) << key << " is not among the keys every test writes";
  }
  prefs_.Write("netfront.ini", text);
}

bool BrowserTest::Start(const std::map<std::string, std::string>& settings) {
  WriteConfig(settings);
  // Start hands over the folder before calling initialize, so that the start finds the file just
  // written.
  ScopedLocalRef<jstring> folder(env_, JavaString(prefs_.path()));
  Void("setDirectory", "(ILjava/lang/String;)V", kPreferenceDirectory, folder.get());
  return Bool("initialize", "()Z");
}

// Shared body of the typed callers. It looks up the method on every call and value-initializes the
// result, so a missing method yields 0 or null. After va_end it checks for a pending Java
// exception. It relies on the enclosing function's parameters being named name and signature.
#define NFBRIDGE_CALL(Kind, jtype)                                                   \
  va_list args;                                                                      \
  va_start(args, signature);                                                         \
  jmethodID method = env_->GetMethodID(browser_class_, name, signature);             \
  EXPECT_NE(method, nullptr) << name << signature;                                   \
  jtype result{};                                                                    \
  if (method != nullptr) result = env_->Call##Kind##MethodV(browser_, method, args); \
  va_end(args);                                                                      \
  ExpectNoException();

jint BrowserTest::Int(const char* name, const char* signature, ...) {
  NFBRIDGE_CALL(Int, jint)
  return result;
}

bool BrowserTest::Bool(const char* name, const char* signature, ...) {
  NFBRIDGE_CALL(Boolean, jboolean)
  EXPECT_TRUE(result == JNI_TRUE || result == JNI_FALSE) << name << " gave " << int{result};
  return result == JNI_TRUE;
}

jobject BrowserTest::Object(const char* name, const char* signature, ...) {
  NFBRIDGE_CALL(Object, jobject)
  return result;
}

// Written out in full because there is no result to hold.
void BrowserTest::Void(const char* name, const char* signature, ...) {
  va_list args;
  va_start(args, signature);
  jmethodID method = env_->GetMethodID(browser_class_, name, signature);
  EXPECT_NE(method, nullptr) << name << signature;
  if (method != nullptr) env_->CallVoidMethodV(browser_, method, args);
  va_end(args);
  ExpectNoException();
}

#undef NFBRIDGE_CALL

std::string BrowserTest::String(jstring s) {
  // When the conversion gives no value, the text is "(null)", so it still prints in messages.
  return tessar::jni::Utf8FromJava(env_, s).value_or("(null)");
}

std::optional<std::vector<JavaEvent>> BrowserTest::GetEvents() {
  ScopedLocalRef<jobjectArray> array(
      env_, static_cast<jobjectArray>(Object("getEvents", "()[Lcom/tessar/browser/NF3_EVENT;")));
  // A null array from getEvents means no events on this pass; Settle counts such a pass towards
  // idleness.
  if (array.get() == nullptr) return std::nullopt;
  ScopedLocalRef<jclass> event_class(env_, env_->FindClass("com/tessar/browser/NF3_EVENT"));
  // The field IDs are looked up once per call, before the loop over elements.
  jfieldID type = env_->GetFieldID(event_class.get(), "type", "I");
  jfieldID a = env_->GetFieldID(event_class.get(), "a", "I");
  jfieldID b = env_->GetFieldID(event_class.get(), "b", "I");
  jfieldID text = env_->GetFieldID(event_class.get(), "text", "Ljava/lang/String;");
  std::vector<JavaEvent> events;
  const jsize count = env_->GetArrayLength(array.get());
  for (jsize i = 0; i < count; ++i) {
    ScopedLocalRef<jobject> event(env_, env_->GetObjectArrayElement(array.get(), i));
    EXPECT_NE(event.get(), nullptr) << "element " << i;
    // A null element fails the test, but the remaining elements are still read.
    if (event.get() == nullptr) continue;
    // The text field may be null, in which case the event's text is nullopt.
    ScopedLocalRef<jstring> s(env_, static_cast<jstring>(env_->GetObjectField(event.get(), text)));
    events.push_back({env_->GetIntField(event.get(), type), env_->GetIntField(event.get(), a),
                      env_->GetIntField(event.get(), b),
                      tessar::jni::Utf8FromJava(env_, s.get())});
  }
  ExpectNoException();
  return events;
}

std::vector<JavaEvent> BrowserTest::PumpUntil(
    const std::function<bool(const std::vector<JavaEvent>&)>& done,
    std::chrono::milliseconds limit) {
  std::vector<JavaEvent> seen;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // done is checked before the first pump. A predicate that already holds for an empty list
  // returns at once without any call to progress().
  while (!done(seen)) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "gave up waiting; events so far: " << Describe(seen);
      break;
    }
    const jint wait = Int("progress", "()I");
    if (auto events = GetEvents()) seen.insert(seen.end(), events->begin(), events->end());
    // A positive wait from progress() is capped at 5 ms, so 40 sleeps 5 ms. Zero or a negative
    // wait means no sleep, and the next pass follows at once.
    if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(std::min(wait, 5)));
  }
  return seen;
}

void BrowserTest::ResolveToLoopback(std::vector<std::string> names) {
  LoopbackNames() = std::move(names);
}

bool BrowserTest::GotoURL(const std::string& url) {
  ScopedLocalRef<jstring> address(env_, JavaString(url));
  return Bool("gotoURL", "(Ljava/lang/String;)Z", address.get());
}

std::vector<JavaEvent> BrowserTest::LoadPage(const std::string& url) {
  EXPECT_TRUE(GotoURL(url));
  return PumpUntilLoaded();
}

std::vector<JavaEvent> BrowserTest::PumpUntilLoaded(std::chrono::milliseconds limit) {
  return PumpUntil(
      [](const std::vector<JavaEvent>& events) {
        // Loaded means a kLoading event with a == 0, followed by a kPageReady event at or after
        // it. For types [11(a=1), 9, 11(a=0), 9], the end of loading is at index 2 and the search
        // from there finds 9 at index 3. A page-ready that comes only before the end of loading
        // does not count.
        const int ended = IndexOf(events, kLoading, 0);
        return ended >= 0 &&
               IndexOf(events, kPageReady, std::nullopt, static_cast<size_t>(ended)) >= 0;
      },
      limit);
}

std::vector<JavaEvent> BrowserTest::Settle(int passes) {
  std::vector<JavaEvent> seen;
  // kHangGuard bounds the whole loop, whatever `passes` is.
  const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
  for (int idle = 0; idle < passes;) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the browser never went quiet; events: " << Describe(seen);
      break;
    }
    const jint wait = Int("progress", "()I");
    auto events = GetEvents();
    if (events) seen.insert(seen.end(), events->begin(), events->end());
    // A pass counts as idle only when progress() returns nonzero and getEvents() returns null. Any
    // other pass resets the count, so the idle passes must be consecutive. For example, with no
    // events and waits 5,5,0,5,5,5, idle goes 1,2,0,1,2,3 and the loop stops.
    idle = (wait != 0 && !events) ? idle + 1 : 0;
  }
  return seen;
}

std::optional<std::string> BrowserTest::Title() {
  ScopedLocalRef<jstring> title(env_,
                                static_cast<jstring>(Object("getCurrentTitle", "()Ljava/lang/String;")));
  // nullopt when getCurrentTitle returns null.
  return tessar::jni::Utf8FromJava(env_, title.get());
}

std::optional<std::string> BrowserTest::Url() {
  ScopedLocalRef<jstring> url(env_,
                              static_cast<jstring>(Object("getCurrentUrl", "()Ljava/lang/String;")));
  return tessar::jni::Utf8FromJava(env_, url.get());
}

std::optional<std::string> BrowserTest::StringOf(const char* name, int argument) {
  ScopedLocalRef<jstring> text(env_, static_cast<jstring>(Object(name, "(I)Ljava/lang/String;",
                                                                 argument)));
  return tessar::jni::Utf8FromJava(env_, text.get());
}

void BrowserTest::SetDirectory(int number, const std::optional<std::string>& path) {
  // A nullopt path passes a Java null, which is distinct from an empty string.
  ScopedLocalRef<jstring> text(env_, path ? JavaString(*path) : nullptr);
  Void("setDirectory", "(ILjava/lang/String;)V", number, text.get());
}

std::optional<std::string> BrowserTest::GetDirectory(int number) {
  return StringOf("getDirectory", number);
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps the bytes unchanged, including tabs and NULs.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The third block fills the rest of the height. For example, height 900, band_top 0 and
// band_height 10 give blocks of 0, 10 and 890 px. The title is inserted as given, without
// escaping.
std::string BandPage(const std::string& title, int height, int band_top, int band_height) {
  return "<!DOCTYPE html><html><head><title>" + title +
         "</title></head><body style=\"margin:0;background:#fff\">"
         "<div style=\"height:" + std::to_string(band_top) + "px\"></div>"
         "<div style=\"height:" + std::to_string(band_height) + "px;background:#000\"></div>"
         "<div style=\"height:" + std::to_string(height - band_top - band_height) +
         "px\"></div></body></html>";
}

}  // namespace nfbridge::testing
