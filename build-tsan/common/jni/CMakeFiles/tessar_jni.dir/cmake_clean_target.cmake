file(REMOVE_RECURSE
  "../../archive/libtessar_jni.a"
)
