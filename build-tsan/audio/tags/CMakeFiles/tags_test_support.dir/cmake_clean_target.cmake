file(REMOVE_RECURSE
  "../../archive/libtags_test_support.a"
)
