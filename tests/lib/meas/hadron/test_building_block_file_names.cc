// The building-block file names: the pattern's %c and %d conversions, with
// their flags and widths, give what printf gives for the same arguments;
// every other conversion is refused before any name is made.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "meas/hadron/building_block_file_names.h"

namespace {

ZAM::multi1d<int> mom(int x, int y, int z) {
  ZAM::multi1d<int> m(3);
  m[0] = x;
  m[1] = y;
  m[2] = z;
  return m;
}

// The same six arguments through printf, for the patterns allowed.
std::string printfName(const std::string& pattern, const ZAM::multi1d<int>& p) {
  char buf[512];
  auto sign = [](int v) { return v < 0 ? '-' : '+'; };
  std::snprintf(buf, sizeof(buf), pattern.c_str(), sign(p[2]), std::abs(p[2]), sign(p[1]),
                std::abs(p[1]), sign(p[0]), std::abs(p[0]));
  return buf;
}

TEST(BBFileNames, AllowedConversionsFollowPrintf) {
  const char* const patterns[] = {
      "bb_%c%d%c%d%c%d.dat", "q%c%1d%c%1d%c%1d", "q%-3c|%05d|%c%+d%c% d",
      "%c%-4d_%c%03d", "%c", "plain_name", "100%%_%c%d%c%d%c%d"};
  const ZAM::multi1d<int> moms[] = {mom(0, 0, 0), mom(-1, 2, -3), mom(12, -7, 0)};
  for (const char* pattern : patterns)
    for (const ZAM::multi1d<int>& p : moms)
      EXPECT_EQ(Veltra::formatBBFileName(pattern, p), printfName(pattern, p)) << pattern;
}

TEST(BBFileNames, TheComponentsComeInTheFixedOrder) {
  EXPECT_EQ(Veltra::formatBBFileName("x%c%dy%c%dz%c%d", mom(1, -2, 3)), "x+3y-2z+1");
}

TEST(BBFileNames, EveryOtherConversionIsRefused) {
  const char* const refused[] = {"%s",       "%c%d%c%d%c%d%c", "%d",      "%c%c",
                                 "%n",       "%c%.3d",         "%*c",     "%c%ld",
                                 "%x",       "name%",          "%c%d%s",  "%#c",
                                 "%+c",      "%c%1000d",       "%c%d%c%d%c%d%d"};
  for (const char* pattern : refused) {
    try {
      Veltra::formatBBFileName(pattern, mom(0, 0, 0));
      ADD_FAILURE() << pattern << " was accepted";
    } catch (const std::string& e) {
      EXPECT_NE(e.find(std::string("BBFileNamePattern \"") + pattern + "\""), std::string::npos)
          << e;
    }
  }
}

}  // namespace
