file(REMOVE_RECURSE
  "../../archive/libtessar_syslog_capture.a"
)
