# Runs `java -Xcheck:jni` and fails on a non-zero exit or on any JNI warning in its output.
# Called by CTest with -DJAVA, -DCLASSPATH, -DLIBRARY_PATH, -DMAIN, -DARGS and -DPRELOAD.
set(env_args "")
if(PRELOAD)
  set(env_args "LD_PRELOAD=${PRELOAD}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${env_args}
          ${JAVA} -Xcheck:jni -cp ${CLASSPATH} -Djava.library.path=${LIBRARY_PATH} ${MAIN} ${ARGS}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
message("${out}")
message("${err}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "java exited with ${result}")
endif()
string(FIND "${out}${err}" "WARNING" warning_at)
if(NOT warning_at EQUAL -1)
  message(FATAL_ERROR "the JVM printed a warning")
endif()
