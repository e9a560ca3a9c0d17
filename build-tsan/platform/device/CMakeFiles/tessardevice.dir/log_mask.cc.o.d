platform/device/CMakeFiles/tessardevice.dir/log_mask.cc.o: \
 /work/wt/issue-6/platform/device/log_mask.cc /usr/include/stdc-predef.h \
 /work/wt/issue-6/platform/device/log_mask.h
