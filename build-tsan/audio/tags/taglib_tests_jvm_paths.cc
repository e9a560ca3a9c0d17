/*
 * Class jar and native library folder in the build tree, for the JVM tests.
 */
namespace tessar::testing {
extern const char kJvmClassPath[] = "/work/wt/issue-6/build-tsan/java/tessar_classes.jar";
extern const char kJvmLibraryPath[] = "/work/wt/issue-6/build-tsan/lib";
}
