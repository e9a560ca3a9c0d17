file(REMOVE_RECURSE
  "../../archive/libtessar_syslog_capture.a"
  "../../archive/libtessar_syslog_capture.pdb"
  "CMakeFiles/tessar_syslog_capture.dir/syslog_capture.cc.o"
  "CMakeFiles/tessar_syslog_capture.dir/syslog_capture.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tessar_syslog_capture.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
