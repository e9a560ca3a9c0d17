file(REMOVE_RECURSE
  "../../archive/libtessar_temp_dir.a"
)
