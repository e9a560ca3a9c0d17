// Test helper: replaces the whole configuration table with the given lines, from memory.
#pragma once

#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/netfront/include/port/nf_config.h"

namespace port_testing {

// The table is never cleared between readings, so filler lines take every entry that the given
// lines leave, and keys of an earlier case cannot leak into this one.
inline void UseConfig(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  for (size_t i = std::count(text.begin(), text.end(), '\n'); i < NF_CFG_ENTRIES; ++i) {
    text += "_unused" + std::to_string(i) + "=_\n";
  }
  FILE* file = fmemopen(text.data(), text.size(), "r");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(NF_ReadConfigLines(file), NF_CFG_ENTRIES);
  fclose(file);
}

}  // namespace port_testing
