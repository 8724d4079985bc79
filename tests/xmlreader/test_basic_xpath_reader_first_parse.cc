// The first document parsed in a process keeps its whitespace-only text
// nodes; every later parse drops them. Must run in a fresh process.
#include <gtest/gtest.h>

#include <sstream>

#include "basic_xpath_reader.h"

using XMLXPathReader::BasicXPathReader;

TEST(XPathReaderFirstParse, WhitespaceKeptOnlyByTheFirstParse) {
  const std::string text = "<root>\n <a>1</a>\n <b>2</b>\n</root>";
  std::istringstream s1(text), s2(text);
  BasicXPathReader first(s1);
  BasicXPathReader second(s2);
  std::ostringstream o1, o2;
  first.printRoot(o1);
  second.printRoot(o2);
  EXPECT_EQ(o1.str(), text);
  EXPECT_EQ(o2.str(), "<root>\n      <a>1</a>\n      <b>2</b>\n    </root>");
  // The whitespace text nodes are children of the first document only.
  EXPECT_EQ(first.count("/root/text()"), 3);
  EXPECT_EQ(second.count("/root/text()"), 0);
}
