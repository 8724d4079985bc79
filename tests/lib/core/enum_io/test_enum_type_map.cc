// The enumeration string maps (core/enum_io/): every pair of every map read
// and written, the listing of the pairs on an unregistered string, and the
// type names of the maps. Run on 1 and 4 processes: values read must agree
// on every node, text appears on the primary node only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/enum_io/enum_io.h"
#include "same_bits.h"
#include "xml_test_util.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace Veltra;
using ZAM::XMLBufferWriter;
using ZAM::XMLReader;

using xml_test::Captured;
using xml_test::capture;
using xml_test::openText;
using xml_test::primary;

namespace {

// Each check goes through a small XML text. readEnum parses a string wrapped in an element into an
// enum value, writeEnum returns the element a buffer writer made from a value, and roundTrip
// applies both to a table of strings and integers. The tables spell the integers out, so a string
// mapped to another value fails here. The failure tests run the read inside capture, which yields
// the thrown text and the output, and they expect that output to be empty off the primary node.
template <typename E>
E readEnum(const std::string& text) {
  XMLReader r;
  openText(r, "<x><v>" + text + "</v></x>");
  // Starts at zero, so a read that stored nothing would still match a pair numbered 0 but fail on
  // the others.
  E e{};
  read(r, "/x/v", e);
  return e;
}

// The element written, without the writer's leading line end.
template <typename E>
std::string writeEnum(E e) {
  XMLBufferWriter w;
  write(w, "cfg_type", e);
  const std::string text = w.printCurrentContext();
  const size_t start = text.find_first_not_of("\n");
  // A text that is empty or holds only line ends gives npos, which substr would answer with
  // std::out_of_range, so it becomes an empty string.
  return start == std::string::npos ? "" : text.substr(start);
}

// Every pair of every map, both ways.
template <typename E>
void roundTrip(const std::vector<std::pair<std::string, int>>& pairs) {
  for (const auto& p : pairs) {
    const E e = static_cast<E>(p.second);
    EXPECT_EQ(readEnum<E>(p.first), e) << p.first;
    // Both the write and its comparison sit under this condition, so they run on the primary node
    // alone, while the read above runs on every node.
    if (primary()) {
      EXPECT_EQ(writeEnum(e), "<cfg_type>" + p.first + "</cfg_type>") << p.first;
    }
  }
}

TEST(EnumTypeMap, EveryPairReadsAndWrites) {
  // One false flag fails the whole condition without telling which; the round trips below still
  // run, since EXPECT_TRUE does not stop the test.
  EXPECT_TRUE(CfgTypeEnv::registered && EigenVecTypeEnv::registered && WvfKindEnv::registered &&
              StochSrcEnv::registered && CoeffTypeEnv::registered &&
              OverlapInnerSolverTypeEnv::registered && QuarkSpinTypeEnv::registered);
  // For the pair UNIT, 7 the text UNIT must read as CfgType 7, and writing 7 must give UNIT inside
  // a cfg_type element.
  roundTrip<CfgType>({{"MILC", 0}, {"NERSC", 1}, {"TRELVO", 2}, {"YONT", 3}, {"YONTVORN", 4},
                      {"KYU", 5}, {"DISORDERED", 6}, {"UNIT", 7}, {"CPPACS", 8},
                      {"WEAK_FIELD", 9}, {"CLASSICAL_SF", 10}});
  // No pair here is numbered 0, so the zero that readEnum starts from can match neither.
  roundTrip<EigenVecType>({{"TRELVO", 2}, {"YONT", 3}});
  roundTrip<WvfKind>({{"GAUSSIAN", 0}, {"EXPONENTIAL", 1}, {"GAUGE_INV_GAUSSIAN", 2},
                      {"WUPPERTAL", 3}, {"JACOBI", 4}});
  roundTrip<VolSrc>({{"Z2NOISE", 0}, {"GAUSSIAN", 1}, {"T_DILUTE_GAUSS", 2},
                     {"C_DILUTE_GAUSS", 3}, {"P_DILUTE_GAUSS", 4}, {"CT_DILUTE_GAUSS", 5},
                     {"CP_DILUTE_GAUSS", 6}, {"PT_DILUTE_GAUSS", 7}, {"MOD_T_DILUTE_GAUSS", 8},
                     {"CORNER_DILUTE_GAUSS", 9}, {"COR_DBL_T_DILUTE_GAUSS", 10},
                     {"COR_MOD_DBL_T_DILUTE_GAUSS", 11}, {"C_MOD_T_DILUTE_GAUSS", 12}});
  roundTrip<CoeffType>({{"ZOLOTAREV", 0}, {"TANH", 1}, {"TANH_UNSCALED", 2}});
  roundTrip<OverlapInnerSolverType>({{"SINGLE_PASS", 0}, {"DOUBLE_PASS", 1}});
  roundTrip<QuarkSpinType>({{"FULL", 0}, {"UPPER", 1}, {"LOWER", 2}});
  // roundTrip compares with casts of integers only; this line and the next tie the string and the
  // number 7 to the enumerator itself.
  EXPECT_EQ(readEnum<CfgType>("UNIT"), CFG_TYPE_UNIT);
  EXPECT_EQ(int(CFG_TYPE_UNIT), 7);
  EXPECT_TRUE(veltra_test::sameOnEveryNode(int(readEnum<CfgType>("YONTVORN"))));
}

TEST(EnumTypeMap, UnregisteredStringListsThePairsAndThrows) {
  XMLReader r;
  // Lower case on purpose: UNIT is registered, and the lookup must not fold case.
  openText(r, "<Cfg><cfg_type>unit</cfg_type></Cfg>");
  CfgType t = CFG_TYPE_MILC;
  Captured c = capture([&] { read(r, "/Cfg/cfg_type", t); });
  EXPECT_EQ(c.thrown, "No enum CfgType registered for string unit while parsing XML Query /Cfg/cfg_type");
  EXPECT_EQ(t, CFG_TYPE_MILC);
  const std::string listing =
      "Allowed enum CfgType string-value pairs are: \n"
      "==================== \n"
      "  String: MILC, Int value of enum: 0\n"
      "  String: NERSC, Int value of enum: 1\n"
      "  String: TRELVO, Int value of enum: 2\n"
      "  String: YONT, Int value of enum: 3\n"
      "  String: YONTVORN, Int value of enum: 4\n"
      "  String: KYU, Int value of enum: 5\n"
      "  String: DISORDERED, Int value of enum: 6\n"
      "  String: UNIT, Int value of enum: 7\n"
      "  String: CPPACS, Int value of enum: 8\n"
      "  String: WEAK_FIELD, Int value of enum: 9\n"
      "  String: CLASSICAL_SF, Int value of enum: 10\n";
  // The thrown text above is expected on all nodes, the listing only on the primary one.
  EXPECT_EQ(c.out, primary() ? listing : "");
}

TEST(EnumTypeMap, ListingsAndTypeNamesOfOtherMaps) {
  XMLReader r;
  openText(r, "<x><v>YONTVORN</v><w>Z2_NOISE</w></x>");
  EigenVecType e{};
  // YONTVORN is a valid CfgType string, so this failure shows that each enum type has its own
  // table.
  Captured c = capture([&] { read(r, "/x/v", e); });
  EXPECT_EQ(c.thrown, "No enum EigenVecType registered for string YONTVORN while parsing XML Query /x/v");
  EXPECT_EQ(c.out, primary() ? "Allowed enum EigenVecType string-value pairs are: \n"
                               "==================== \n"
                               "  String: TRELVO, Int value of enum: 2\n"
                               "  String: YONT, Int value of enum: 3\n"
                             : "");
  VolSrc v{};
  c = capture([&] { read(r, "/x/w", v); });
  EXPECT_EQ(c.thrown, "No enum StochSrc registered for string Z2_NOISE while parsing XML Query /x/w");
  if (primary()) {
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // output begins with this heading.
    EXPECT_EQ(c.out.rfind("Allowed enum StochSrc string-value pairs are: \n", 0), 0u);
    EXPECT_NE(c.out.find("  String: C_MOD_T_DILUTE_GAUSS, Int value of enum: 12\n"),
              std::string::npos);
  }
}

}  // namespace
