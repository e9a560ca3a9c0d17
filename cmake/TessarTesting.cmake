# Helpers for tests, JVM tests, fuzz targets and benchmarks. Each module's CMakeLists calls these;
# the aggregate targets (fuzz_all, bench_all) are defined once at the end of the top-level file.
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)

set(TESSAR_SANITIZER_ENV
  "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:detect_stack_use_after_return=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

if(TESSAR_SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                  OUTPUT_VARIABLE TESSAR_LIBASAN OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libubsan.so
                  OUTPUT_VARIABLE TESSAR_LIBUBSAN OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

# tessar_add_gtest(name SOURCES ... [LIBS ...] [WRAPPER cmd ...] [ENV ...])
# One executable, one CTest entry running the whole binary.
function(tessar_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;WRAPPER;ENV" ${ARGN})
  if(TESSAR_FUZZ)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:${name}>)
  set(env ${T_ENV})
  if(TESSAR_SANITIZE)
    list(APPEND env ${TESSAR_SANITIZER_ENV})
  endif()
  if(env)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  endif()
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()

# tessar_jar_classpath(out jar-targets...): the jars' files joined into one class path.
function(tessar_jar_classpath out)
  set(paths "")
  foreach(jar IN LISTS ARGN)
    list(APPEND paths "$<TARGET_PROPERTY:${jar},JAR_FILE>")
  endforeach()
  list(JOIN paths ":" paths)
  set(${out} "${paths}" PARENT_SCOPE)
endfunction()

# tessar_add_jvm_gtest(name SOURCES ... [LIBS ...] [JARS jar-targets ...] [JNI_LIBS targets ...]
#                      [WRAPPER cmd ...])
# A GoogleTest binary that starts one JVM (-Xcheck:jni) with the given jars on its class path and
# the build's library folder on java.library.path. Any JNI warning fails the test that caused it.
function(tessar_add_jvm_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;JARS;JNI_LIBS;WRAPPER;ENV" ${ARGN})
  if(TESSAR_FUZZ)
    return()
  endif()
  tessar_jar_classpath(classpath ${T_JARS})
  set(paths_source ${CMAKE_CURRENT_BINARY_DIR}/${name}_jvm_paths.cc)
  file(GENERATE OUTPUT ${paths_source} CONTENT
"namespace tessar::testing {
extern const char kJvmClassPath[] = \"${classpath}\";
extern const char kJvmLibraryPath[] = \"${CMAKE_LIBRARY_OUTPUT_DIRECTORY}\";
}
")
  tessar_add_gtest(${name} SOURCES ${T_SOURCES} ${paths_source} LIBS ${T_LIBS} tessar_jvm_testing
                   WRAPPER ${T_WRAPPER} ENV ${T_ENV})
  add_dependencies(${name} ${T_JARS} ${T_JNI_LIBS})
endfunction()

# tessar_add_java_launcher_test(name MAIN class JARS jar-targets ... [JNI_LIBS targets ...] [ARGS ...])
# Runs the plain `java` launcher with -Xcheck:jni: proves that System.loadLibrary, symbol resolution,
# JNI_OnLoad and a clean exit of the JVM work. Fails on a non-zero exit or any JNI warning.
function(tessar_add_java_launcher_test name)
  cmake_parse_arguments(T "" "MAIN" "JARS;JNI_LIBS;ARGS" ${ARGN})
  if(TESSAR_FUZZ)
    return()
  endif()
  tessar_jar_classpath(classpath ${T_JARS})
  set(preload "")
  if(TESSAR_SANITIZE)
    set(preload "${TESSAR_LIBASAN}:${TESSAR_LIBUBSAN}")
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND}
      -DJAVA=${Java_JAVA_EXECUTABLE}
      -DCLASSPATH=${classpath}
      -DLIBRARY_PATH=${CMAKE_LIBRARY_OUTPUT_DIRECTORY}
      -DMAIN=${T_MAIN}
      "-DARGS=${T_ARGS}"
      -DPRELOAD=${preload}
      -P ${PROJECT_SOURCE_DIR}/cmake/RunJavaChecked.cmake)
  if(TESSAR_SANITIZE)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${TESSAR_SANITIZER_ENV}")
  endif()
endfunction()

# The fuzz targets' environment, apart from the sanitizer build's (which is set for the JVM):
# - the sanitizers' own SEGV handler, on its alternate stack, so that an overflow of a thread's or
#   a script coroutine's stack is reported with its stack and the input is written;
# - UBSan stops at its first report, with the full stack. The unwinder on fatal errors stays the
#   slow one: the fast one takes UBSan's stack bounds from the thread, not from the coroutine a
#   page script runs on, and stops after one frame there;
# - no leak search (the kit's caches live as long as the process), and no fake stacks (the script
#   coroutines switch stacks under ASan).
set(TESSAR_FUZZ_ENV
  "ASAN_OPTIONS=detect_leaks=0:detect_stack_use_after_return=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
# Crash, timeout and out-of-memory inputs of every run land here, one file each, named by target.
set(TESSAR_FUZZ_ARTIFACTS ${CMAKE_BINARY_DIR}/fuzz-artifacts)

# tessar_add_fuzz_target(name SOURCES ... [LIBS ...] [SEEDS dir] [DICT file] [ARGS ...])
# Built only in the fuzz build (clang); `make fuzz` runs each for a short, fixed time, with its
# dictionary, writing what it finds under fuzz-artifacts/. The build folder's fuzz-env.sh sets
# the same environment for longer runs by hand.
set(TESSAR_FUZZ_SECONDS 30 CACHE STRING "How long `make fuzz` runs each target")
set_property(GLOBAL PROPERTY TESSAR_FUZZ_TARGETS "")
function(tessar_add_fuzz_target name)
  cmake_parse_arguments(T "" "SEEDS;DICT" "SOURCES;LIBS;ARGS" ${ARGN})
  if(NOT TESSAR_FUZZ)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  set(seed_args "")
  if(T_SEEDS)
    set(seed_args ${T_SEEDS})
  endif()
  set(dict_args "")
  if(T_DICT)
    set(dict_args -dict=${T_DICT})
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env ${TESSAR_FUZZ_ENV}
      sh -c "mkdir -p '${corpus}' '${TESSAR_FUZZ_ARTIFACTS}' && exec \"$0\" \"$@\"" $<TARGET_FILE:${name}>
      -max_total_time=${TESSAR_FUZZ_SECONDS} -print_final_stats=1 -detect_leaks=0
      -artifact_prefix=${TESSAR_FUZZ_ARTIFACTS}/${name}- ${dict_args} ${T_ARGS} ${corpus} ${seed_args})
  set_tests_properties(${name} PROPERTIES LABELS fuzz)
  set_property(GLOBAL APPEND PROPERTY TESSAR_FUZZ_TARGETS ${name})
endfunction()

# tessar_fuzz_without_coverage(targets...): in the fuzz build, these libraries keep the sanitizers
# but get no coverage hooks (stand-ins of the device whose loops are not what is fuzzed).
function(tessar_fuzz_without_coverage)
  if(NOT TESSAR_FUZZ)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endforeach()
endfunction()

# tessar_add_benchmark(name SOURCES ... [LIBS ...]) or tessar_add_benchmark(name COMMAND ...)
# Benchmarks are built by `make bench` (target bench_all) and run one after another.
set_property(GLOBAL PROPERTY TESSAR_BENCH_TARGETS "")
function(tessar_add_benchmark name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  if(TESSAR_FUZZ OR TESSAR_SANITIZE)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} benchmark::benchmark Threads::Threads)
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  set_property(GLOBAL APPEND PROPERTY TESSAR_BENCH_TARGETS ${name})
endfunction()

# tessar_add_bench_command(name COMMAND cmd args... [DEPENDS targets...])
# A benchmark that is a command line (a script, a java run) rather than a Google Benchmark binary.
function(tessar_add_bench_command name)
  cmake_parse_arguments(T "" "" "COMMAND;DEPENDS" ${ARGN})
  if(TESSAR_FUZZ OR TESSAR_SANITIZE)
    return()
  endif()
  add_custom_target(${name})
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  list(JOIN T_COMMAND " " line)
  set_property(GLOBAL APPEND PROPERTY TESSAR_BENCH_TARGETS ${name})
  set_property(GLOBAL PROPERTY TESSAR_BENCH_COMMAND_${name} "${line}")
endfunction()

function(tessar_finish_aggregate_targets)
  get_property(fuzz GLOBAL PROPERTY TESSAR_FUZZ_TARGETS)
  if(TESSAR_FUZZ)
    list(JOIN TESSAR_FUZZ_ENV "\nexport " exports)
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-env.sh CONTENT
"# The fuzz targets' environment, as `make fuzz` runs them: . build-fuzz/fuzz-env.sh
export ${exports}
")
  endif()
  add_custom_target(fuzz_all)
  if(fuzz)
    add_dependencies(fuzz_all ${fuzz})
  endif()
  get_property(bench GLOBAL PROPERTY TESSAR_BENCH_TARGETS)
  add_custom_target(bench_all)
  if(bench)
    add_dependencies(bench_all ${bench})
  endif()
  # The list `make bench` walks: one executable path per line.
  set(lines "")
  foreach(b IN LISTS bench)
    get_property(command GLOBAL PROPERTY TESSAR_BENCH_COMMAND_${b})
    if(command)
      string(APPEND lines "${command}\n")
    else()
      string(APPEND lines "$<TARGET_FILE:${b}>\n")
    endif()
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/benchmarks.txt CONTENT "${lines}")
endfunction()
