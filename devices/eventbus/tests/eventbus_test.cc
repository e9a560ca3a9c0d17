// libeventbusjni through a real JVM, over the in-process libvesp: natives, exceptions, events both
// ways, properties that Java publishes and reads, and the log lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <syslog.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/jni/java_string.h"
#include "common/jni/scoped_local_ref.h"
#include "common/testing/jvm_test.h"
#include "common/testing/syslog_capture.h"
#include "platform/device/log_mask.h"
#include "platform/vesp/vesp.h"
#include "platform/vesp/vesp_testing.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vesp::testing::Param;

// The source under which the framework's own events and published properties appear, as the tests
// check.
constexpr char kFramework[] = "com.tessar.framework";
// Four UTF-8 bytes, which is a surrogate pair in Java, so conversions in both directions get
// exercised.
constexpr char kNonBmp[] = "clef \xF0\x9D\x84\x9E end";  // U+1D11E

// A ServiceException taken from the VM.
struct Thrown {
  std::string message;
  int code = 0;
  // Defaulted equality lets EXPECT_EQ compare an optional<Thrown> against a Thrown.
  bool operator==(const Thrown&) const = default;
};

// Lets gtest print both sides when a Thrown comparison fails.
std::ostream& operator<<(std::ostream& out, const Thrown& t) {
  return out << '"' << t.message << "\" code " << t.code;
}

// The peer publishes; Java reads and sets.
struct PeerProperty {
  int number = 0;
  std::string text;
};

// Callbacks for properties that the peer connection publishes. `data` points at a PeerProperty
// that lives on the test's stack.
int PeerGetInt(VespHandle, const char*, int* value, void* data) {
  *value = static_cast<PeerProperty*>(data)->number;
  return 0;
}
int PeerSetInt(VespHandle, const char*, int value, void* data) {
  static_cast<PeerProperty*>(data)->number = value;
  return 0;
}
int PeerGetString(VespHandle, const char*, char* buffer, size_t* size, void* data) {
  const std::string& text = static_cast<PeerProperty*>(data)->text;
  // Applies the same rule as the framework side: the size counts the terminator, and a text that
  // does not fit is refused.
  if (text.size() >= *size) return 10;
  memcpy(buffer, text.c_str(), text.size() + 1);
  return 0;
}
int PeerSetString(VespHandle, const char*, const char* value, void* data) {
  static_cast<PeerProperty*>(data)->text = value;
  return 0;
}

class EventBusTest : public tessar::testing::JvmTest {
 protected:
  void SetUp() override {
    JvmTest::SetUp();
    // Service state and the log mask are reset for each test, so one test's armed failures and log
    // settings cannot reach the next.
    vesp::testing::Reset();
    g_tessar_log_mask = 0;
    dbus_ = FindClassOrFail("com/tessar/quarn/DBus");
    recorder_ = FindClassOrFail("com/tessar/testing/EventRecorder");
    provider_class_ = FindClassOrFail("com/tessar/testing/TestProvider");
    ASSERT_TRUE(dbus_ && recorder_ && provider_class_);
    env_->CallStaticVoidMethod(recorder_, env_->GetStaticMethodID(recorder_, "install", "()V"));
    ExpectNoException();
    // A second connection, named "peer", reads and sets the framework's properties and publishes
    // properties of its own.
    peer_ = VespOpen("peer");
    ASSERT_NE(peer_, nullptr);
  }

  void TearDown() override {
    // Closing first releases the framework connection and its providers. The Live counters below
    // then show whether any event, connection or service string leaked.
    CallVoid("close", "()V");
    ExpectNoException();
    VespClose(peer_);
    vesp::testing::Drain();
    // This empties the recorder, so events still queued cannot reach the next test.
    TakeEvents();
    EXPECT_EQ(vesp::testing::LiveEvents(), 0);
    EXPECT_EQ(vesp::testing::LiveConnections(), 0);
    EXPECT_EQ(vesp::testing::LiveStrings(), 0);
    g_tessar_log_mask = 0;
    JvmTest::TearDown();
  }

  // Calls a static method of DBus; the caller checks for an exception.
  template <typename... Args>
  void CallVoid(const char* name, const char* signature, Args... args) {
    // The method ID is looked up at every call; only the name and signature select the overload.
    env_->CallStaticVoidMethod(dbus_, env_->GetStaticMethodID(dbus_, name, signature), args...);
  }

  void Open() {
    CallVoid("open", "()V");
    ExpectNoException();
  }
  void Subscribe(const char* source) {
    CallVoid("subscribeTo", "(Ljava/lang/String;)V", JavaString(source));
    ExpectNoException();
  }
  void SendEvent(jstring name, jobject list) {
    CallVoid("sendEvent", "(Ljava/lang/String;Ljava/util/List;)V", name, list);
  }
  jint GetIntProperty(jstring source, jstring name) {
    return env_->CallStaticIntMethod(
        dbus_, env_->GetStaticMethodID(dbus_, "getIntProperty", "(Ljava/lang/String;Ljava/lang/String;)I"),
        source, name);
  }
  jstring GetStringProperty(jstring source, jstring name) {
    return static_cast<jstring>(env_->CallStaticObjectMethod(
        dbus_,
        env_->GetStaticMethodID(dbus_, "getStringProperty",
                                "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"),
        source, name));
  }
  void Register(jstring name, jobject provider, int type, int flags) {
    CallVoid("registerProperty",
             "(Ljava/lang/String;Lcom/norvik/ebook/pl/service/VespPropertyProvider;II)V", name,
             provider, type, flags);
  }
  void Register(const char* name, jobject provider, int type, int flags) {
    Register(JavaString(name), provider, type, flags);
  }

  // The pending ServiceException, cleared; nullopt when none is pending. Fails the test when
  // something else was thrown.
  std::optional<Thrown> TakeServiceException() {
    if (!env_->ExceptionCheck()) return std::nullopt;
    tessar::jni::ScopedLocalRef<jthrowable> thrown(env_, env_->ExceptionOccurred());
    env_->ExceptionClear();
    jclass service = FindClassOrFail("com/norvik/ebook/pl/service/ServiceException");
    // Any other throwable is rethrown so TakeException can report its text. The {"?", -99} result
    // also makes the caller's comparison fail.
    if (!env_->IsInstanceOf(thrown.get(), service)) {
      env_->Throw(thrown.get());
      ADD_FAILURE() << "not a ServiceException: " << TakeException();
      return Thrown{"?", -99};
    }
    jclass throwable = FindClassOrFail("java/lang/Throwable");
    tessar::jni::ScopedLocalRef<jstring> message(
        env_, static_cast<jstring>(env_->CallObjectMethod(
                  thrown.get(),
                  env_->GetMethodID(throwable, "getMessage", "()Ljava/lang/String;"))));
    ExpectNoException();
    const jint code =
        Checked(env_->CallIntMethod(thrown.get(), env_->GetMethodID(service, "getCode", "()I")));
    // A null message is shown as "(null)", so it can still be compared.
    return Thrown{tessar::jni::Utf8FromJava(env_, message.get()).value_or("(null)"), code};
  }

  // A java.util.List of the given Java objects (which may be null).
  jobject List(const std::vector<jobject>& elements) {
    jclass object = FindClassOrFail("java/lang/Object");
    // The list is built through an Object[] because listOf takes one. Null entries pass through as
    // null elements.
    jobjectArray array =
        env_->NewObjectArray(static_cast<jsize>(elements.size()), object, nullptr);
    jsize i = 0;
    for (jobject element : elements) env_->SetObjectArrayElement(array, i++, element);
    return Checked(env_->CallStaticObjectMethod(
        recorder_,
        env_->GetStaticMethodID(recorder_, "listOf", "([Ljava/lang/Object;)Ljava/util/List;"),
        array));
  }
  template <typename T>
  jobject Boxed(const char* cls, const char* signature, T value) {
    jclass type = FindClassOrFail(cls);
    return Checked(
        env_->CallStaticObjectMethod(type, env_->GetStaticMethodID(type, "valueOf", signature),
                                     value));
  }
  jobject Integer(int v) { return Boxed("java/lang/Integer", "(I)Ljava/lang/Integer;", v); }
  jobject Double(double v) { return Boxed("java/lang/Double", "(D)Ljava/lang/Double;", v); }
  jobject Long(long long v) {
    return Boxed("java/lang/Long", "(J)Ljava/lang/Long;", static_cast<jlong>(v));
  }

  // Draining first lets events that are delivered asynchronously reach the recorder before it is
  // read.
  std::vector<std::string> TakeEvents() {
    vesp::testing::Drain();
    jobjectArray events = static_cast<jobjectArray>(Checked(env_->CallStaticObjectMethod(
        recorder_, env_->GetStaticMethodID(recorder_, "take", "()[Ljava/lang/String;"))));
    std::vector<std::string> texts;
    for (jsize i = 0; i < env_->GetArrayLength(events); ++i) {
      tessar::jni::ScopedLocalRef<jstring> text(
          env_, static_cast<jstring>(env_->GetObjectArrayElement(events, i)));
      texts.push_back(tessar::jni::Utf8FromJava(env_, text.get()).value_or("(null)"));
    }
    return texts;
  }
  bool RecorderSays(const char* method) {
    return Checked(env_->CallStaticBooleanMethod(
        recorder_, env_->GetStaticMethodID(recorder_, method, "()Z")));
  }

  jobject NewProvider(int value, std::optional<std::string> text, bool fail) {
    return Checked(env_->NewObject(
        provider_class_,
        env_->GetMethodID(provider_class_, "<init>", "(ILjava/lang/String;Z)V"), value,
        text ? JavaString(*text) : nullptr, fail));
  }
  // Properties that Java publishes, readable and writable, each answered by its own TestProvider.
  struct Published {
    const char* name;
    int type;                          // 1 text, else integer
    std::optional<std::string> text;   // what the text getter returns
    bool fail;                         // every provider method throws
  };
  void Publish(const std::vector<Published>& properties) {
    for (const Published& p : properties) {
      // Flags 3 makes each published property both readable and writable.
      Register(p.name, NewProvider(1, p.text, p.fail), p.type, 3);
      ExpectNoException();
    }
  }
  // Whether the provider of TestProvider.registerUnreferenced has been collected.
  bool LastRegisteredCollected() {
    return Checked(env_->CallStaticBooleanMethod(
        provider_class_,
        env_->GetStaticMethodID(provider_class_, "lastRegisteredCollected", "()Z")));
  }
  std::string LastSet(jobject provider) {
    tessar::jni::ScopedLocalRef<jstring> text(
        env_, static_cast<jstring>(Checked(env_->CallObjectMethod(
                  provider,
                  env_->GetMethodID(provider_class_, "lastSet", "()Ljava/lang/String;")))));
    return tessar::jni::Utf8FromJava(env_, text.get()).value_or("(null)");
  }

  jclass dbus_ = nullptr;
  jclass recorder_ = nullptr;
  jclass provider_class_ = nullptr;
  VespHandle peer_ = nullptr;
};

TEST_F(EventBusTest, OpenCloseAndOpenAgain) {
  Open();
  // Two connections exist at this point.
  EXPECT_EQ(vesp::testing::LiveConnections(), 2);  // the framework's and the peer's
  Open();                                          // the first connection is closed, not leaked
  EXPECT_EQ(vesp::testing::LiveConnections(), 2);
  CallVoid("close", "()V");
  ExpectNoException();
  // After close, only the peer's connection remains.
  EXPECT_EQ(vesp::testing::LiveConnections(), 1);
  CallVoid("close", "()V");  // twice is harmless
  ExpectNoException();

  Open();
  Subscribe(kFramework);
  SendEvent(JavaString("again"), nullptr);
  ExpectNoException();
  // Each recorded event reads "S:" for a text or "I:" for an integer, first the source, then the
  // name, then the parameters; a null list adds no parameters.
  EXPECT_THAT(TakeEvents(), ElementsAre("S:com.tessar.framework|S:again"));

  // A connection whose callback cannot be set is not kept.
  vesp::testing::FailNext("VespSetEventCallback", 4);
  CallVoid("open", "()V");
  EXPECT_EQ(TakeServiceException(), (Thrown{"cannot register callback.", 4}));
  // The open at the start of this part counted 2. The failing open closed that connection first
  // and then closed its own new handle, which leaves only the peer.
  EXPECT_EQ(vesp::testing::LiveConnections(), 1);
}

// Each way a native reports a failure of the service, and what it leaves behind.
TEST_F(EventBusTest, ExceptionsCarryTheServiceCode) {
  Open();
  jobject provider = NewProvider(1, "x", false);
  struct Row {
    const char* what;
    const char* fail_function;  // made to fail with `fail_code`, or null
    int fail_code;
    std::function<void()> call;
    Thrown expected;
  };
  const std::string long_value(300, 'v');
  // Where the native sees only a null result, as with a new event or an open, the exception
  // carries 0 rather than the armed code.
  const Row rows[] = {
      {"subscribe", "VespSubscribe", 6,
       [&] { CallVoid("subscribeTo", "(Ljava/lang/String;)V", JavaString("x")); },
       {"cannot register event.", 6}},
      {"unsubscribe", nullptr, 0,
       [&] { CallVoid("unsubscribeFrom", "(Ljava/lang/String;)V", JavaString("x")); },
       {"Unsupported function.", 0}},
      {"unsubscribe null", nullptr, 0,
       [&] { CallVoid("unsubscribeFrom", "(Ljava/lang/String;)V", nullptr); },
       {"Unsupported function.", 0}},
      {"new event", "VespNewEvent", 1, [&] { SendEvent(JavaString("e"), nullptr); },
       {"cannot create event.", 0}},
      {"null event name", nullptr, 0, [&] { SendEvent(nullptr, nullptr); },
       {"cannot create event.", 0}},
      {"add int", "VespAddIntParam", 3,
       [&] { SendEvent(JavaString("e"), List({JavaString("a"), Integer(1)})); },
       {"send event", 3}},
      {"add string", "VespAddStringParam", 2,
       [&] { SendEvent(JavaString("e"), List({JavaString("a")})); }, {"send event", 2}},
      {"null element", nullptr, 0,
       [&] { SendEvent(JavaString("e"), List({Integer(1), nullptr})); }, {"send event", 0}},
      {"element neither text nor number", nullptr, 0,
       [&] { SendEvent(JavaString("e"), List({Integer(1), provider})); }, {"send event", 0}},
      {"send", "VespSendEvent", 9, [&] { SendEvent(JavaString("e"), List({Integer(1)})); },
       {"cannot send event.", 9}},
      {"int property", nullptr, 0,
       [&] { GetIntProperty(JavaString("peer"), JavaString("none")); },
       {"Failed to get Int property.", VESP_E_NOT_FOUND}},
      {"string property", nullptr, 0,
       [&] { GetStringProperty(JavaString("peer"), JavaString("none")); },
       {"Failed to get String property.", VESP_E_NOT_FOUND}},
      {"set string property", nullptr, 0,
       [&] {
         // The peer has no property "none", so the service reports its not-found code, and the
         // text shows every argument.
         CallVoid("setProperty", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                  JavaString("peer"), JavaString("none"), JavaString("on"));
       },
       {"NotifySystemEvent cannot set property: source=peer name=none svalue=on errcode=22",
        VESP_E_NOT_FOUND}},
      {"set int property", nullptr, 0,
       [&] {
         CallVoid("setProperty", "(Ljava/lang/String;Ljava/lang/String;I)V", JavaString("peer"),
                  JavaString("none"), -5);
       },
       {"NotifySystemEvent cannot set property: source=peer name=none ivalue=-5 errcode=22",
        VESP_E_NOT_FOUND}},
      {"set text cut to 255 characters", nullptr, 0,
       [&] {
         // With 300 'v's the message passes 255 characters. All of it is ASCII, so 255 bytes are
         // kept and substr matches it.
         CallVoid("setProperty", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                  JavaString("peer"), JavaString("none"), JavaString(long_value));
       },
       {("NotifySystemEvent cannot set property: source=peer name=none svalue=" + long_value)
            .substr(0, 255),
        VESP_E_NOT_FOUND}},
      {"register int", "VespRegisterIntProperty", 2, [&] { Register("p", provider, 0, 3); },
       {"cannot register property.", 2}},
      {"register string", "VespRegisterStringProperty", 7,
       [&] { Register("p", provider, 1, 3); }, {"cannot register property.", 7}},
      {"register null provider", nullptr, 0, [&] { Register("p", nullptr, 0, 3); },
       {"cannot register property.", 0}},
      // Last: the open connection is closed before the new one fails.
      {"open without a connection", "VespOpen", 1, [&] { CallVoid("open", "()V"); },
       {"cannot initialize.  VespOpen() returned NULL ", 0}},
  };
  // One row at a time: arm at most one failure, make the call, then check the exception and that
  // no event was sent or leaked.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    vesp::testing::ClearSent();
    if (row.fail_function) vesp::testing::FailNext(row.fail_function, row.fail_code);
    row.call();
    EXPECT_EQ(TakeServiceException(), row.expected);
    EXPECT_THAT(vesp::testing::SentEvents(), IsEmpty());
    // The event is freed on every failure path, because ScopedEvent frees it when dbusSend's scope
    // ends.
    EXPECT_EQ(vesp::testing::LiveEvents(), 0);
    vesp::testing::Reset();
  }
}

TEST_F(EventBusTest, AnExceptionFromTheListEndsTheSend) {
  Open();
  // This list throws from its own methods, so AddParameters returns false with Java's exception
  // still pending.
  jobject list = Checked(env_->CallStaticObjectMethod(
      recorder_, env_->GetStaticMethodID(recorder_, "throwingList", "()Ljava/util/List;")));
  SendEvent(JavaString("e"), list);
  // The list's own exception reaches Java unchanged; dbusSend adds no ServiceException of its own.
  EXPECT_EQ(TakeException(), "java.lang.IllegalStateException: list failed on purpose");
  EXPECT_THAT(vesp::testing::SentEvents(), IsEmpty());
  EXPECT_EQ(vesp::testing::LiveEvents(), 0);
}

TEST_F(EventBusTest, SubscribeBeforeOpenIsSilent) {
  // Before open the handle is null. Whatever the subscribe returns, subscribeTo stays silent
  // because no connection is open.
  CallVoid("subscribeTo", "(Ljava/lang/String;)V", JavaString("x"));
  ExpectNoException();
  vesp::testing::FailNext("VespSubscribe", 6);
  CallVoid("subscribeTo", "(Ljava/lang/String;)V", JavaString("x"));
  ExpectNoException();
}

// A null string is a fault of the caller's: Java hears of it, and the service is not asked.
TEST_F(EventBusTest, NullStringsThrowNullPointerException) {
  Open();
  // The peer publishes "level" = 3. The check at the end shows that no row's setProperty reached
  // the service.
  PeerProperty number{3, ""};
  ASSERT_EQ(VespRegisterIntProperty(peer_, "level", &PeerGetInt, &PeerSetInt, &number), 0);
  jobject provider = NewProvider(1, "x", false);
  struct Row {
    const char* what;
    std::function<void()> call;
  };
  const Row rows[] = {
      {"getIntProperty source", [&] { GetIntProperty(nullptr, JavaString("level")); }},
      {"getIntProperty name", [&] { GetIntProperty(JavaString("peer"), nullptr); }},
      {"getStringProperty source", [&] { GetStringProperty(nullptr, JavaString("label")); }},
      {"getStringProperty name", [&] { GetStringProperty(JavaString("peer"), nullptr); }},
      {"setProperty int name",
       [&] {
         CallVoid("setProperty", "(Ljava/lang/String;Ljava/lang/String;I)V", JavaString("peer"),
                  nullptr, 1);
       }},
      {"setProperty int source",
       [&] {
         CallVoid("setProperty", "(Ljava/lang/String;Ljava/lang/String;I)V", nullptr,
                  JavaString("level"), 1);
       }},
      {"setProperty string value",
       [&] {
         CallVoid("setProperty", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                  JavaString("peer"), JavaString("level"), nullptr);
       }},
      {"registerProperty name",
       [&] { Register(static_cast<jstring>(nullptr), provider, 0, 1); }},
      {"subscribeTo", [&] { CallVoid("subscribeTo", "(Ljava/lang/String;)V", nullptr); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.call();
    // StringArgument throws before any service call, so every row ends with the same exception
    // type.
    EXPECT_THAT(TakeException(), ::testing::StartsWith("java.lang.NullPointerException"));
  }
  EXPECT_EQ(number.number, 3);
}

// The text of a failed write keeps 255 characters, whatever their length in UTF-8.
TEST_F(EventBusTest, FailureTextIsCutBetweenCharacters) {
  Open();
  const std::string prefix = "NotifySystemEvent cannot set property: source=peer name=none svalue=";
  // The prefix is 68 ASCII characters, leaving 187 characters of the value. That is 374, 561 or
  // 748 bytes for the 2-, 3- and 4-byte characters, and no character is split.
  for (const std::string character : {"\u00e9", "\u20ac", "\U0001D11E"}) {  // 2, 3, 4 bytes
    SCOPED_TRACE(character);
    std::string value;
    for (int i = 0; i < 300; ++i) value += character;
    CallVoid("setProperty", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
             JavaString("peer"), JavaString("none"), JavaString(value));
    std::string expected = prefix;
    // The loop adds exactly 255 − 68 = 187 copies of the character.
    for (size_t i = prefix.size(); i < 255; ++i) expected += character;
    EXPECT_EQ(TakeServiceException(), (Thrown{expected, VESP_E_NOT_FOUND}));
  }
}

TEST_F(EventBusTest, SentParametersKeepTheirKindsAndOrder) {
  Open();
  Subscribe(kFramework);
  // A Number element goes through intValue: 2.9 becomes 2, and (1 << 33) + 4 keeps its low 32
  // bits, 4.
  SendEvent(JavaString("mixed"),
            List({JavaString("text"), Integer(5), Double(2.9), Long((1LL << 33) + 4),
                  JavaString(kNonBmp), Integer(-1)}));
  ExpectNoException();
  auto sent = vesp::testing::SentEvents();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].source, kFramework);
  EXPECT_EQ(sent[0].name, "mixed");
  EXPECT_THAT(sent[0].params, ElementsAre(Param("text"), Param(5), Param(2), Param(4),
                                          Param(kNonBmp), Param(-1)));
  // The framework hears itself: the same event comes back through onVespEvent.
  EXPECT_THAT(TakeEvents(), ElementsAre(std::string("S:com.tessar.framework|S:mixed|S:text|I:5|"
                                                    "I:2|I:4|S:") +
                                        kNonBmp + "|I:-1"));

  // More elements than a native's local references may number before -Xcheck:jni warns, so
  // that an element whose reference is kept shows.
  std::vector<jobject> forty;
  std::vector<Param> expected;
  for (int i = 0; i < 40; ++i) {
    // Even indices are Integers and odd ones are texts, so both branches of AddParameters repeat
    // 20 times.
    forty.push_back(i % 2 ? JavaString("t" + std::to_string(i)) : Integer(i));
    expected.push_back(i % 2 ? Param("t" + std::to_string(i)) : Param(i));
  }
  vesp::testing::ClearSent();
  SendEvent(JavaString("forty"), List(forty));
  ExpectNoException();
  sent = vesp::testing::SentEvents();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params, expected);
}

TEST_F(EventBusTest, ReceivedEventsBecomeLists) {
  Open();
  Subscribe("com.example.power");
  // More parameters than the callback's local frame and -Xcheck:jni's margin over it hold
  // together, so that a parameter whose local reference is kept makes the checker warn.
  std::vector<Param> many;
  std::string many_text = "S:com.example.power|S:many";
  for (int i = 0; i < 100; ++i) {
    if (i % 2) {
      many.emplace_back("p" + std::to_string(i));
      many_text += "|S:p" + std::to_string(i);
    } else {
      // Even indices carry the integers 0, 2000, …, 98000; odd ones carry the texts "p1" … "p99".
      many.emplace_back(i * 1000);
      many_text += "|I:" + std::to_string(i * 1000);
    }
  }
  struct Case {
    const char* name;
    std::vector<Param> params;
    std::string expected;
  } cases[] = {
      {"low", {7, "text"}, "S:com.example.power|S:low|I:7|S:text"},
      {"none", {}, "S:com.example.power|S:none"},
      {"wide", {std::string(kNonBmp), -2147483647 - 1},
       std::string("S:com.example.power|S:wide|S:") + kNonBmp + "|I:-2147483648"},
      {"invalid utf-8", {std::string("a\xFF" "b")}, "S:com.example.power|S:invalid utf-8|S:a\xEF\xBF\xBD" "b"},
      {"many", many, many_text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vesp::testing::InjectEvent("com.example.power", c.name, c.params);
    EXPECT_THAT(TakeEvents(), ElementsAre(c.expected));
  }
  // An event from a source that was never subscribed is not delivered.
  vesp::testing::InjectEvent("com.example.other", "unsubscribed", {});
  EXPECT_THAT(TakeEvents(), IsEmpty());
  // The recorder reports that every callback ran on a daemon thread, which matches CallbackEnv's
  // attach, and that every parameter list was a LinkedList.
  EXPECT_TRUE(RecorderSays("allOnDaemonThreads"));
  EXPECT_TRUE(RecorderSays("allLinkedLists"));
}

TEST_F(EventBusTest, AHandlerThatThrowsDoesNotStopTheNextEvent) {
  Open();
  Subscribe("src");
  vesp::testing::InjectEvent("src", "boom", {1});
  vesp::testing::InjectEvent("src", "next", {2});
  // The handler for "boom" fails, and the callback clears that failure, so "next" is still
  // delivered and recorded.
  EXPECT_THAT(TakeEvents(), ElementsAre("S:src|S:next|I:2"));
}

// The peer reads and sets a property that Java publishes, for each type and flags value.
TEST_F(EventBusTest, ProvidedPropertiesFollowTheirFlags) {
  Open();
  for (int type : {0, 1}) {
    for (int flags = 0; flags <= 3; ++flags) {
      SCOPED_TRACE("type " + std::to_string(type) + " flags " + std::to_string(flags));
      // Names run from "p00" to "p13", one property for each type and flags pair, so no
      // registration replaces another.
      const std::string name = "p" + std::to_string(type) + std::to_string(flags);
      jobject provider = NewProvider(41, "forty-one", false);
      Register(name.c_str(), provider, type, flags);
      ExpectNoException();
      const bool readable = flags & 1;
      const bool writable = flags & 2;
      int got_code;
      int set_code;
      std::string expected_set;
      if (type == 1) {
        char* text = nullptr;
        got_code = VespGetStringProperty(peer_, kFramework, name.c_str(), &text);
        if (got_code == VESP_OK) {
          EXPECT_STREQ(text, "forty-one");
        }
        VespFreeString(text);
        set_code = VespSetStringProperty(peer_, kFramework, name.c_str(), kNonBmp);
        expected_set = name + "=" + kNonBmp;
      } else {
        int value = 0;
        got_code = VespGetIntProperty(peer_, kFramework, name.c_str(), &value);
        if (got_code == VESP_OK) {
          EXPECT_EQ(value, 41);
        }
        set_code = VespSetIntProperty(peer_, kFramework, name.c_str(), -9);
        expected_set = name + "=-9";
      }
      // Without bit 1 no getter is registered, and the service refuses the read; bit 2 does the
      // same for the write.
      EXPECT_EQ(got_code, readable ? VESP_OK : VESP_E_NO_ACCESS);
      EXPECT_EQ(set_code, writable ? VESP_OK : VESP_E_NO_ACCESS);
      // Stays empty when no setter was registered, so the provider never heard of the write.
      EXPECT_EQ(LastSet(provider), writable ? expected_set : "");
    }
  }
}

TEST_F(EventBusTest, ProviderFailuresAnswerTheirCodes) {
  Open();
  Publish({
      {"throws-int", 0, "x", true},
      {"throws-text", 1, "x", true},
      {"null-text", 1, std::nullopt, false},
      {"four", 1, "abcd", false},
      {"wide", 1, "\xF0\x9D\x84\x9E", false},  // four UTF-8 bytes
  });
  int value = 0;
  char* text = nullptr;
  // Both methods of a throwing provider take the ProviderThrew path, whatever the property's type.
  EXPECT_EQ(VespGetIntProperty(peer_, kFramework, "throws-int", &value), 8);
  EXPECT_EQ(VespSetIntProperty(peer_, kFramework, "throws-int", 1), 8);
  EXPECT_EQ(VespGetStringProperty(peer_, kFramework, "throws-text", &text), 8);
  EXPECT_EQ(VespSetStringProperty(peer_, kFramework, "throws-text", "v"), 8);
  // A provider that returns null text takes the path for a string that cannot be read.
  EXPECT_EQ(VespGetStringProperty(peer_, kFramework, "null-text", &text), 5);

  // From here on the service offers buffers of this size to the framework's getter.
  vesp::testing::SetStringBufferSize(5);  // four bytes and the terminator
  ASSERT_EQ(VespGetStringProperty(peer_, kFramework, "four", &text), 0);
  EXPECT_STREQ(text, "abcd");
  VespFreeString(text);
  ASSERT_EQ(VespGetStringProperty(peer_, kFramework, "wide", &text), 0);
  EXPECT_STREQ(text, "\xF0\x9D\x84\x9E");
  VespFreeString(text);
  // "four" and the single four-byte character each need 5 bytes with the terminator, so both are
  // refused.
  vesp::testing::SetStringBufferSize(4);  // exactly one byte short
  EXPECT_EQ(VespGetStringProperty(peer_, kFramework, "four", &text), 10);
  EXPECT_EQ(VespGetStringProperty(peer_, kFramework, "wide", &text), 10);
}

// The property thread stays attached for good, so a local reference a callback keeps is never
// freed: after some tens of them -Xcheck:jni warns. Every way out of every callback, repeated.
TEST_F(EventBusTest, PropertyCallbacksKeepNoLocalReference) {
  Open();
  Publish({
      {"kept-int", 0, "x", false},
      {"kept-text", 1, "abc", false},
      {"kept-null", 1, std::nullopt, false},
      {"kept-throws", 1, "x", true},
      {"kept-long", 1, std::string(300, 'l'), false},  // longer than the service's buffer
  });
  // Forty rounds run through each way out of each callback many times, enough for a reference kept
  // on any path to trigger the checker.
  for (int i = 0; i < 40; ++i) {
    int value = 0;
    char* text = nullptr;
    ASSERT_EQ(VespGetIntProperty(peer_, kFramework, "kept-int", &value), 0);
    ASSERT_EQ(VespSetIntProperty(peer_, kFramework, "kept-int", i), 0);
    ASSERT_EQ(VespGetStringProperty(peer_, kFramework, "kept-text", &text), 0);
    VespFreeString(text);
    ASSERT_EQ(VespSetStringProperty(peer_, kFramework, "kept-text", "v"), 0);
    ASSERT_EQ(VespGetStringProperty(peer_, kFramework, "kept-null", &text), 5);
    ASSERT_EQ(VespGetStringProperty(peer_, kFramework, "kept-throws", &text), 8);
    ASSERT_EQ(VespSetStringProperty(peer_, kFramework, "kept-throws", "v"), 8);
    ASSERT_EQ(VespGetStringProperty(peer_, kFramework, "kept-long", &text), 10);
  }
}

TEST_F(EventBusTest, JavaReadsAndSetsAnotherServicesProperties) {
  Open();
  PeerProperty number{-12, ""};
  PeerProperty text{0, kNonBmp};
  ASSERT_EQ(VespRegisterIntProperty(peer_, "level", &PeerGetInt, &PeerSetInt, &number), 0);
  ASSERT_EQ(VespRegisterStringProperty(peer_, "label", &PeerGetString, &PeerSetString, &text), 0);
  EXPECT_EQ(Checked(GetIntProperty(JavaString("peer"), JavaString("level"))), -12);
  jstring label = Checked(GetStringProperty(JavaString("peer"), JavaString("label")));
  EXPECT_EQ(tessar::jni::Utf8FromJava(env_, label), kNonBmp);
  CallVoid("setProperty", "(Ljava/lang/String;Ljava/lang/String;I)V", JavaString("peer"),
           JavaString("level"), 99);
  ExpectNoException();
  CallVoid("setProperty", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
           JavaString("peer"), JavaString("label"), JavaString("plain"));
  ExpectNoException();
  EXPECT_EQ(number.number, 99);
  EXPECT_EQ(text.text, "plain");
  // dbusGetStringProp freed the service's string, so none is left alive.
  EXPECT_EQ(vesp::testing::LiveStrings(), 0);
}

bool RegisterUnreferenced(JNIEnv* env, jclass provider_class, const char* name) {
  // The Java helper registers a provider that it keeps no reference to, with type 0 and flags 1,
  // so only the native side can keep the provider alive.
  env->CallStaticVoidMethod(
      provider_class,
      env->GetStaticMethodID(provider_class, "registerUnreferenced", "(Ljava/lang/String;II)V"),
      tessar::jni::NewJavaString(env, name), 0, 1);
  return true;
}

TEST_F(EventBusTest, ProvidersAreReleasedWhenRegistrationFailsAndOnClose) {
  auto collected = [&] { return LastRegisteredCollected(); };
  Open();
  vesp::testing::FailNext("VespRegisterIntProperty", 2);
  RegisterUnreferenced(env_, provider_class_, "refused");
  EXPECT_EQ(TakeServiceException(), (Thrown{"cannot register property.", 2}));
  // The provider was collected, which shows the native deleted its global reference after the
  // refused registration.
  EXPECT_TRUE(collected()) << "a refused provider is still referenced";

  RegisterUnreferenced(env_, provider_class_, "kept");
  ExpectNoException();
  // The global reference handed to KeepProvider keeps this provider reachable.
  EXPECT_FALSE(collected()) << "the library must keep its provider while the connection is open";
  CallVoid("close", "()V");
  ExpectNoException();
  // Closing the connection released the provider that was kept for it.
  EXPECT_TRUE(collected()) << "the provider outlived its connection";
}

// A connection that the service failed to close can still ask its providers, so they stay.
TEST_F(EventBusTest, ProvidersStayWhenTheServiceFailsToClose) {
  for (const char* how : {"close", "open"}) {  // open closes the connection already open
    SCOPED_TRACE(how);
    Open();
    RegisterUnreferenced(env_, provider_class_, "kept");
    ExpectNoException();
    // The next close of the framework connection fails, whether close or open triggers it.
    vesp::testing::FailNext("VespClose", 3);
    CallVoid(how, "()V");
    ExpectNoException();
    VespHandle lost = vesp::testing::Connection(kFramework);  // the oldest under the name
    ASSERT_NE(lost, nullptr);
    ASSERT_FALSE(LastRegisteredCollected()) << "the provider of a connection still open was let go";
    int value = 0;
    // The provider still answers through the connection that failed to close.
    EXPECT_EQ(VespGetIntProperty(peer_, kFramework, "kept", &value), 0);
    EXPECT_EQ(value, 1);
    // The test closes the lost connection itself, so the connection count in TearDown holds.
    EXPECT_EQ(VespClose(lost), 0);
  }
}

// Runs `call` on a Java thread of its own, attached for the call. Join() tells whether the call
// left an exception ("an exception", printed) or not (empty).
class JavaThread {
 public:
  explicit JavaThread(std::function<void(JNIEnv*)> call)
      : thread_([this, call = std::move(call)] {
          JNIEnv* env = nullptr;
          // The thread stays attached for the whole call and detaches at the end, before it
          // finishes.
          if (tessar::testing::Jvm()->AttachCurrentThread(reinterpret_cast<void**>(&env),
                                                          nullptr) != JNI_OK) {
            thrown_ = "cannot attach";
            return;
          }
          call(env);
          if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
            thrown_ = "an exception";
          }
          tessar::testing::Jvm()->DetachCurrentThread();
        }) {}
  // Joining in the destructor keeps a failing ASSERT from destroying a joinable std::thread, which
  // would end the process.
  ~JavaThread() { Join(); }
  std::string Join() {
    if (thread_.joinable()) thread_.join();
    return thrown_;
  }

 private:
  std::string thrown_;
  // Declared after thrown_, so thrown_ exists before the thread starts and can write to it.
  std::thread thread_;
};

void CallStatic(JNIEnv* env, const char* name, const char* signature, ...) {
  // The class is looked up through the env of the calling thread, because a JNIEnv and its local
  // references belong to one thread.
  tessar::jni::ScopedLocalRef<jclass> dbus(env, env->FindClass("com/tessar/quarn/DBus"));
  jmethodID method = env->GetStaticMethodID(dbus.get(), name, signature);
  va_list args;
  va_start(args, signature);
  env->CallStaticVoidMethodV(dbus.get(), method, args);
  va_end(args);
}

jstring NewString(JNIEnv* env, const char* text) { return tessar::jni::NewJavaString(env, text); }

// A close that comes while another thread's call is inside the service waits for that call, which
// finishes on the open connection.
TEST_F(EventBusTest, CloseWaitsForCallsInsideTheService) {
  PeerProperty number{8, ""};
  ASSERT_EQ(VespRegisterIntProperty(peer_, "level", &PeerGetInt, &PeerSetInt, &number), 0);
  // A global reference lets the caller's thread use the provider, since local references belong to
  // the test thread.
  jobject provider = env_->NewGlobalRef(NewProvider(1, "x", false));
  struct Row {
    const char* held;  // the service call that is inside the library when close comes
    std::function<void(JNIEnv*)> call;
    std::function<void()> check;  // what the call did, beyond throwing nothing
  };
  const Row rows[] = {
      {"VespSendEvent",
       [](JNIEnv* env) {
         CallStatic(env, "sendEvent", "(Ljava/lang/String;Ljava/util/List;)V",
                    NewString(env, "late"), nullptr);
       },
       [] {
         const auto sent = vesp::testing::SentEvents();
         ASSERT_EQ(sent.size(), 1u);
         EXPECT_EQ(sent[0].name, "late");
       }},
      {"VespSubscribe",
       [](JNIEnv* env) {
         CallStatic(env, "subscribeTo", "(Ljava/lang/String;)V", NewString(env, "late"));
       },
       [] {}},
      {"VespSetIntProperty",
       [](JNIEnv* env) {
         CallStatic(env, "setProperty", "(Ljava/lang/String;Ljava/lang/String;I)V",
                    NewString(env, "peer"), NewString(env, "level"), 9);
       },
       [&number] { EXPECT_EQ(number.number, 9); }},
      // Without a connection the registration would throw.
      {"VespRegisterIntProperty",
       [provider](JNIEnv* env) {
         CallStatic(env, "registerProperty",
                    "(Ljava/lang/String;Lcom/norvik/ebook/pl/service/VespPropertyProvider;II)V",
                    NewString(env, "late"), provider, 0, 1);
       },
       [] {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.held);
    Open();
    vesp::testing::ClearSent();
    // The named service call blocks inside the service until Release.
    vesp::testing::HoldNext(row.held);
    JavaThread caller(row.call);
    // Waits until the caller is held inside the service, so the close below is sure to come during
    // that call.
    vesp::testing::WaitUntilHeld();
    std::atomic<bool> closed{false};
    JavaThread closer([&](JNIEnv* env) {
      CallStatic(env, "close", "()V");
      closed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // After 100 ms close is still blocked, which shows it waits for the held call.
    EXPECT_FALSE(closed) << "close did not wait for the call";
    EXPECT_EQ(vesp::testing::LiveConnections(), 2);
    vesp::testing::Release();
    EXPECT_EQ(caller.Join(), "");
    EXPECT_EQ(closer.Join(), "");
    // Once the call was released, the caller and then the close finished, leaving only the peer.
    EXPECT_EQ(vesp::testing::LiveConnections(), 1);
    row.check();
  }
  env_->DeleteGlobalRef(provider);
}

// Java threads that keep calling while the framework closes and opens again touch no closed
// connection: the sanitizers would see it, and without them it mostly ends the process.
TEST_F(EventBusTest, CallsRacingCloseAndOpenTouchNoClosedConnection) {
  std::atomic<bool> stop{false};
  std::atomic<int> calls{0};
  std::vector<std::unique_ptr<JavaThread>> callers;
  for (int i = 0; i < 3; ++i) {
    callers.push_back(std::make_unique<JavaThread>([&stop, &calls](JNIEnv* env) {
      for (; !stop; ++calls) {
        // A long-lived attached thread never leaves a native frame, so each round's local
        // references are freed by popping this frame.
        env->PushLocalFrame(8);
        CallStatic(env, "sendEvent", "(Ljava/lang/String;Ljava/util/List;)V",
                   NewString(env, "busy"), nullptr);
        env->ExceptionClear();  // "cannot create event." while none is open
        CallStatic(env, "subscribeTo", "(Ljava/lang/String;)V", NewString(env, "busy"));
        env->ExceptionClear();
        env->PopLocalFrame(nullptr);
      }
    }));
  }
  // Until the callers have made a few thousand calls between the opens and closes.
  for (int i = 0; i < 100000 && calls < 3000; ++i) {
    Open();
    CallVoid("close", "()V");
    ExpectNoException();
  }
  stop = true;
  for (auto& caller : callers) caller->Join();
  EXPECT_GE(calls, 3000);
  EXPECT_EQ(vesp::testing::LiveConnections(), 1);
}

TEST_F(EventBusTest, LogLinesFollowTheMask) {
  tessar::testing::ClearSyslog();
  Open();
  CallVoid("setProperty", "(Ljava/lang/String;Ljava/lang/String;I)V", JavaString("peer"),
           JavaString("none"), 1);
  TakeServiceException();
  // With a mask of 0, not even the error line is written.
  EXPECT_THAT(tessar::testing::SyslogLines(), IsEmpty());

  g_tessar_log_mask = 0x2000000 | 0x800;
  Open();
  CallVoid("setProperty", "(Ljava/lang/String;Ljava/lang/String;I)V", JavaString("peer"),
           JavaString("none"), 1);
  TakeServiceException();
  const auto calls = tessar::testing::SyslogCalls();
  std::vector<std::string> lines;
  for (const auto& call : calls) lines.push_back(std::to_string(call.priority) + " " + call.text);
  // The priorities are syslog's LOG_DEBUG (7) and LOG_ERR (3).
  EXPECT_THAT(lines,
              ElementsAre("7 D jdbus:JNI debug: dbusOpen called (debug:jnisrc/dbus/src/eventbusjni:114)",
                          "7 D jdbus:JNI debug: dbusOpen() EXIT SUCCESSFUL (debug:jnisrc/dbus/src/eventbusjni:114)",
                          "3 E def:jdbus::JNI ERROR: NotifySystemEvent cannot set property: "
                          "source=peer name=none ivalue=1 errcode=22"));

  tessar::testing::ClearSyslog();
  g_tessar_log_mask = 0x2000000;  // errors only
  vesp::testing::FailNext("VespSendEvent", 3);
  SendEvent(JavaString("e"), nullptr);
  TakeServiceException();
  // Only the error from dbusSend remains, and the debug lines are gone.
  EXPECT_THAT(tessar::testing::SyslogLines(),
              ElementsAre("E def:jdbus::JNI ERROR: Failed to send event"));
}

}  // namespace
