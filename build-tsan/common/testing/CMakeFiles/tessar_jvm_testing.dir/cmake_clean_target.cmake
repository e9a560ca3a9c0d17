file(REMOVE_RECURSE
  "../../archive/libtessar_jvm_testing.a"
)
