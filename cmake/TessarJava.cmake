# Java 17 from Debian: javac for the classes the natives bind to, jni.h and libjvm for the tests that
# start a virtual machine.
if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
  set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
  set(ENV{JAVA_HOME} ${JAVA_HOME})
endif()
find_package(Java 17 REQUIRED COMPONENTS Development Runtime)
find_package(JNI 17 REQUIRED)
include(UseJava)
set(CMAKE_JAVA_COMPILE_FLAGS -source 17 -target 17 -encoding UTF-8 -Xlint:all)
if(TESSAR_WERROR)
  list(APPEND CMAKE_JAVA_COMPILE_FLAGS -Werror)
endif()

# Where the jars go: one folder, so that class paths are easy to read in test definitions.
set(TESSAR_JAR_DIR ${CMAKE_BINARY_DIR}/java)
