// Class jar and native library folder in the build tree.
extern const char kClassPath[] = "/work/wt/issue-6/build-tsan/java/tessar_classes.jar";
extern const char kLibraryPath[] = "/work/wt/issue-6/build-tsan/lib";
