include(CMakeFindDependencyMacro)
find_dependency(gumbo)
include(${CMAKE_CURRENT_LIST_DIR}/litehtmlTargets.cmake)
