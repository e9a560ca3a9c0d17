file(REMOVE_RECURSE
  "../../archive/libnetfront_port.a"
)
