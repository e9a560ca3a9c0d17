file(REMOVE_RECURSE
  "../../archive/libtessar_log.a"
)
