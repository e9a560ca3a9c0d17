// Another service for the messaging benchmark: its own libvesp connection, asking from Java's
// thread for the properties that the framework publishes.
#include <jni.h>

#include <optional>
#include <string>

#include "common/jni/java_string.h"
#include "platform/vesp/vesp.h"

namespace {

VespHandle g_peer = nullptr;

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_BenchPeer_open(JNIEnv* env, jclass, jstring service) {
  std::optional<std::string> name = tessar::jni::Utf8FromJava(env, service);
  if (!name) return JNI_FALSE;
  g_peer = VespOpen(name->c_str());
  return g_peer != nullptr;
}

JNIEXPORT void JNICALL Java_BenchPeer_close(JNIEnv*, jclass) {
  VespClose(g_peer);
  g_peer = nullptr;
}

// The property's value; a failure shows as Integer.MIN_VALUE, which the benchmark checks.
JNIEXPORT jint JNICALL Java_BenchPeer_getIntProperty(JNIEnv* env, jclass, jstring source,
                                                     jstring name) {
  std::optional<std::string> source_text = tessar::jni::Utf8FromJava(env, source);
  std::optional<std::string> name_text = tessar::jni::Utf8FromJava(env, name);
  if (!source_text || !name_text) return INT32_MIN;
  int value = 0;
  if (VespGetIntProperty(g_peer, source_text->c_str(), name_text->c_str(), &value) != 0) {
    return INT32_MIN;
  }
  return value;
}

}  // extern "C"
