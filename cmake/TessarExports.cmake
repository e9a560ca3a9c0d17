# What a shipped library shows to the process that loads it: the names on its list, and nothing
# else. Each deliverable calls tessar_ship_library() once.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
get_filename_component(TESSAR_JDK_BIN ${Java_JAVAC_EXECUTABLE} DIRECTORY)
find_program(TESSAR_JAVAP javap HINTS ${TESSAR_JDK_BIN} REQUIRED)

# tessar_ship_library(target LIST version-script [CODE targets...] [JAVA_CLASSES class...])
# The library's code (the target's own sources and the object or static libraries of CODE, which
# hold the rest of its own code) is compiled with hidden visibility, and LIST, a version script that
# names every export exactly, decides what the linked library exports, whatever it links in. The
# test exports_<target> holds the built library's dynamic symbol table against LIST and, with
# JAVA_CLASSES, against the JNI names of those classes' native methods.
function(tessar_ship_library target)
  cmake_parse_arguments(T "" "LIST" "CODE;JAVA_CLASSES" ${ARGN})
  set(list ${CMAKE_CURRENT_SOURCE_DIR}/${T_LIST})
  set_target_properties(${target} ${T_CODE} PROPERTIES
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${list})
  target_link_options(${target} PRIVATE "LINKER:--version-script=${list}")
  if(TESSAR_FUZZ)
    return()
  endif()
  set(java_args "")
  if(T_JAVA_CLASSES)
    set(java_args ${TESSAR_JAVAP} $<TARGET_PROPERTY:tessar_classes,JAR_FILE> ${T_JAVA_CLASSES})
  endif()
  add_test(NAME exports_${target}
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/check_exports.py
                   ${CMAKE_NM} $<TARGET_FILE:${target}> ${list} ${java_args})
endfunction()
