file(REMOVE_RECURSE
  "../bin/docview_demo"
  "../bin/docview_demo.pdb"
  "CMakeFiles/docview_demo.dir/docview_demo.cc.o"
  "CMakeFiles/docview_demo.dir/docview_demo.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/docview_demo.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
