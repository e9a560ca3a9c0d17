file(REMOVE_RECURSE
  "../../lib/libjnisysutil.pdb"
  "../../lib/libjnisysutil.so"
  "CMakeFiles/jnisysutil.dir/clock_natives.cc.o"
  "CMakeFiles/jnisysutil.dir/clock_natives.cc.o.d"
  "CMakeFiles/jnisysutil.dir/hidden_natives.cc.o"
  "CMakeFiles/jnisysutil.dir/hidden_natives.cc.o.d"
  "CMakeFiles/jnisysutil.dir/syslog_natives.cc.o"
  "CMakeFiles/jnisysutil.dir/syslog_natives.cc.o.d"
  "CMakeFiles/jnisysutil.dir/system_seams.cc.o"
  "CMakeFiles/jnisysutil.dir/system_seams.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/jnisysutil.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
