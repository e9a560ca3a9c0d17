docview/CMakeFiles/docview_tests.dir/tests/support/cancel_flags_for_tests.cc.o: \
 /work/wt/issue-6/docview/tests/support/cancel_flags_for_tests.cc \
 /usr/include/stdc-predef.h
