// Single-record lattice record files of propagators and fermions
// (io/vorn_qprop_io.h) on a 2^4 lattice, on 1, 2 and 4 processes: round
// trips with their documents and the propagator header.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gauge_file_test_util.h"
#include "io/vorn_qprop_io.h"
#include "prop_file_test_util.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_xmlio.h"

using namespace Veltra;
using namespace gauge_file_test;
using namespace prop_file_test;
using ZAM::LatticeFermion;
using ZAM::LatticePropagator;
using ZAM::XMLBufferWriter;
using ZAM::XMLReader;

namespace {

// ---- Single-record lattice record files --------------------------------------------

void documents(XMLBufferWriter& file_xml, XMLBufferWriter& record_xml) {
  ZAM::push(file_xml, "prop_file");
  ZAM::write(file_xml, "id", 3);
  ZAM::pop(file_xml);
  ZAM::push(record_xml, "prop_record");
  // The less-than sign is markup in XML, so this text comes back intact only if it is escaped on
  // writing and unescaped on reading.
  ZAM::write(record_xml, "note", std::string("a < b"));
  ZAM::pop(record_xml);
}

// Reads an element as text whatever was written there, so the id written as the integer 3 is
// compared with "3".
std::string textAt(XMLReader& xml, const std::string& path) {
  std::string s;
  ZAM::read(xml, path, s);
  return s;
}

TEST(PropRecordFiles, PropagatorAndFermionRoundTrip) {
  for (ZAM::ZAM_volfmt_t fmt : {ZAM::ZAM_SINGLEFILE, ZAM::ZAM_MULTIFILE, ZAM::ZAM_PARTFILE}) {
    SCOPED_TRACE(fmt);
    LatticePropagator q;
    fill(q, 288);
    // The numeric value of fmt goes into the name, so each volume format writes a file of its own
    // and cannot read back the data of the one before.
    const std::string file = fileName("vorn_prop" + std::to_string(fmt));
    {
      XMLBufferWriter fx, rx;
      documents(fx, rx);
      writeQprop(fx, rx, q, file, fmt, ZAM::ZAM_SERIAL);
    }
    LatticePropagator back;
    XMLReader fx, rx;
    readQprop(fx, rx, back, file, ZAM::ZAM_SERIAL);
    // A site holds 4 x 4 spin times 3 x 3 colour entries of 2 doubles each: 288 doubles, or 288 x
    // 8 = 2304 bytes to compare.
    EXPECT_TRUE(sameBitsEverywhere(back, q, 2304));
    EXPECT_EQ(textAt(fx, "/prop_file/id"), "3");
    EXPECT_EQ(textAt(rx, "/prop_record/note"), "a < b");
  }

  LatticeFermion psi;
  fill(psi, 24);
  const std::string file = fileName("vorn_ferm");
  {
    XMLBufferWriter fx, rx;
    documents(fx, rx);
    writeFermion(fx, rx, psi, file, ZAM::ZAM_SINGLEFILE, ZAM::ZAM_SERIAL);
  }
  LatticeFermion back;
  XMLReader fx, rx;
  readFermion(fx, rx, back, file, ZAM::ZAM_SERIAL);
  // A fermion site has 4 spins, 3 colours and 2 parts, so 24 doubles or 192 bytes.
  EXPECT_TRUE(sameBitsEverywhere(back, psi, 192));
  EXPECT_EQ(textAt(rx, "/prop_record/note"), "a < b");
}

// The header forms: the record XML is the root Propagator holding the
// VeltraProp_t group; writing again replaces the file's one record.
TEST(PropRecordFiles, HeaderFormsAndReplacement) {
  std::istringstream is(
      "<h><version>9</version><quarkSpinType>UPPER</quarkSpinType><obsvP>false</obsvP>"
      "<FermionAction><FermAct>WILSON</FermAct><Mass>0.1</Mass></FermionAction>"
      "<InvertParam><invType>CG_INVERTER</invType><RsdCG>1e-08</RsdCG></InvertParam></h>");
  XMLReader in(is);
  VeltraProp_t header;
  read(in, "/h", header);

  LatticePropagator first, q;
  first = ZAM::zero;
  fill(q, 288);
  const std::string file = fileName("vorn_header");
  // Both passes write to the same name, the zero field first and then q. The read below must find
  // q, so a stale first record would show up as a field of zeros.
  for (const LatticePropagator* p : {&first, &q}) {
    XMLBufferWriter fx;
    ZAM::push(fx, "prop_file");
    ZAM::pop(fx);
    writeQprop(fx, header, *p, file, ZAM::ZAM_SINGLEFILE, ZAM::ZAM_SERIAL);
  }
  XMLReader fx;
  VeltraProp_t back;
  LatticePropagator r;
  readQprop(fx, back, r, file, ZAM::ZAM_SERIAL);
  EXPECT_TRUE(sameBitsEverywhere(r, q, 2304));
  EXPECT_EQ(back.quarkSpinType, QUARK_SPIN_TYPE_UPPER);
  EXPECT_FALSE(back.obsvP);
  // Compared with the header that was written rather than with a literal, since the group is kept
  // as XML text whose exact layout comes from the reader.
  EXPECT_EQ(back.fermact.xml, header.fermact.xml);
  EXPECT_EQ(back.invParam.id, "CG_INVERTER");

  // The same file is read again through the plain XML form, which shows the record document
  // itself: one root Propagator, even after two writes, with the version at its top level.
  XMLReader fx2, rx2;
  readQprop(fx2, rx2, r, file, ZAM::ZAM_SERIAL);
  EXPECT_EQ(rx2.count("/Propagator"), 1);
  EXPECT_EQ(textAt(rx2, "/Propagator/version"), "9");
}


}  // namespace
