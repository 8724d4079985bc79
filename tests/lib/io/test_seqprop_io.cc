// The sequential source and propagator headers and the contraction
// headers (io/seqprop_io.h) on 1 and 2 processes: each written and read
// back with the forward propagators it names. The fatal paths run in
// processes of their own (probes/header_probe.cc).
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "io/qprop_io.h"
#include "io/seqprop_io.h"
#include "record_header_test_util.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_xmlio.h"

using namespace Veltra;
using namespace record_header_test;
using ZAM::multi1d;
using ZAM::XMLBufferWriter;
using ZAM::XMLReader;

namespace {

// ---- Sequential headers -------------------------------------------------------

const char* kSeqSource =
    "<SeqSource><version>1</version><SeqSourceType>NUCL_U_UNPOL</SeqSourceType>"
    "<t_sink>8</t_sink><sink_mom>1 0 0</sink_mom><j_decay>3</j_decay></SeqSource>";

TEST(RecordHeaders, SequentialSourceHeader) {
  // A default header has no group, and its -1 values mean unset. The writer then puts out the
  // version alone, so the count of one also shows that t_sink, sink_mom and j_decay are not
  // written beside the group.
  const SeqSource_t def;
  EXPECT_EQ(ints(def.sink_mom), "0 0 0");
  EXPECT_EQ(def.t_sink, -1);
  EXPECT_EQ(def.j_decay, -1);
  Doc w0(everywhere(written("S", def)));
  EXPECT_EQ(w0.xml.count("/w/S/*"), 1);
  EXPECT_EQ(text(w0.xml, "/w/S/version"), "2");

  Doc d(std::string("<h><version>2</version>") + kSeqSource + "</h>");
  SeqSource_t s;
  // The header itself holds just a version and the group, so t_sink, sink_mom and j_decay can only
  // have come from inside SeqSource.
  read(d.xml, "/h", s);
  EXPECT_EQ(s.seqsrc.id, "NUCL_U_UNPOL");
  EXPECT_EQ(s.t_sink, 8);
  EXPECT_EQ(ints(s.sink_mom), "1 0 0");
  EXPECT_EQ(s.j_decay, 3);
  Doc w(everywhere(written("S", s)));
  SeqSource_t t;
  read(w.xml, "/w/S", t);
  EXPECT_EQ(t.seqsrc.xml, s.seqsrc.xml);
  Doc again(t.seqsrc.xml);
  EXPECT_EQ(text(again.xml, "/SeqSource/sink_mom"), "1 0 0");

  // Version 1 keeps its fields flat and has no j_decay; the conversion supplies 3. As with the old
  // propagator sources, the rebuilt document is printed between markers while it is read.
  Doc old("<h><version>1</version><seq_src>NUCL_U_UNPOL</seq_src><sink_mom>0 0 0</sink_mom>"
          "<t_sink>5</t_sink></h>");
  SeqSource_t o;
  const std::string out = printed([&] { read(old.xml, "/h", o); });
  EXPECT_EQ(out.rfind("seqsrc_xml = XX\n<Param>", 0), 0u) << out;
  EXPECT_NE(out.find("</Param>XX\n"), std::string::npos) << out;
  EXPECT_EQ(o.seqsrc.id, "NUCL_U_UNPOL");
  EXPECT_EQ(o.t_sink, 5);
  EXPECT_EQ(o.j_decay, 3);
}

TEST(RecordHeaders, SequentialPropagatorSolveHeader) {
  // Version 3 stores a flag where version 4 stores a spin type. Both flag values are run, so that
  // UPPER and FULL each survive being written in the newer form and read back.
  for (const char* flag : {"false", "true"}) {
    Doc d(std::string("<h><version>3</version><nonRelSeqProp>") + flag +
          "</nonRelSeqProp><seq_src>PION</seq_src>" + kInvert +
          "<t_sink>4</t_sink><sink_mom>0 1 0</sink_mom></h>");
    VeltraSeqProp_t p;
    read(d.xml, "/h", p);
    EXPECT_EQ(p.quarkSpinType, std::string(flag) == "true" ? QUARK_SPIN_TYPE_UPPER
                                                           : QUARK_SPIN_TYPE_FULL);
    Doc w(everywhere(written("Seq", p)));
    EXPECT_EQ(text(w.xml, "/w/Seq/version"), "4");
    VeltraSeqProp_t q;
    read(w.xml, "/w/Seq", q);
    EXPECT_EQ(q.quarkSpinType, p.quarkSpinType);
    EXPECT_EQ(q.seq_src, "PION");
    EXPECT_EQ(q.invParam.id, "CG_INVERTER");
    EXPECT_EQ(q.t_sink, 4);
    EXPECT_EQ(ints(q.sink_mom), "0 1 0");
  }
}

TEST(RecordHeaders, SequentialSourceAndPropagatorRecords) {
  SequentialProp_t p;
  p.seqprop_header = sampleForward(1).prop_header;
  p.sink_header = sampleForward(1).sink_header;
  Doc s(std::string("<h><version>2</version>") + kSeqSource + "</h>");
  read(s.xml, "/h", p.seqsource_header);
  // The array starts without the entries this test needs, so it is sized before they are assigned.
  // The two samples are built from different numbers to tell the entries apart.
  p.forward_props.resize(2);
  p.forward_props[0] = sampleForward(2);
  p.forward_props[1] = sampleForward(6);

  SequentialSource_t src;
  src.sink_header = p.sink_header;
  src.seqsource_header = p.seqsource_header;
  src.forward_props = p.forward_props;
  // The source record shares its sink, source header and forward propagators with p, so one set of
  // inputs serves both record types.
  Doc bare(everywhere(written(".", src)));
  EXPECT_EQ(text(bare.xml, "/w/version"), "1");
  EXPECT_EQ(bare.xml.count("/w/ForwardProps/elem"), 2);
  SequentialSource_t back;
  read(bare.xml, "/w", back);
  ASSERT_EQ(back.forward_props.size(), 2);
  expectSameForward(back.forward_props[1], p.forward_props[1]);
  EXPECT_EQ(back.seqsource_header.t_sink, 8);

  Doc wp(everywhere(written("SequentialProp", p)));
  SequentialProp_t q;
  read(wp.xml, "/w/SequentialProp", q);
  // This version belongs to the propagator header nested in the record, which is written in its
  // own current form, 9, whatever the record around it uses.
  EXPECT_EQ(text(wp.xml, "/w/SequentialProp/SeqProp/version"), "9");
  EXPECT_EQ(q.seqprop_header.fermact.xml, p.seqprop_header.fermact.xml);
  ASSERT_EQ(q.forward_props.size(), 2);
  expectSameForward(q.forward_props[0], p.forward_props[0]);

  // No entries at all is an empty array.
  Doc empty("<h><SeqSourceSinkSmear><version>5</version><Sink><SinkType>POINT_SINK</SinkType>"
            "<j_decay>3</j_decay></Sink></SeqSourceSinkSmear><SeqSource><version>2</version>" +
            std::string(kSeqSource) + "</SeqSource><ForwardProps/></h>");
  // The ForwardProps element is present but has no elem children. That must read as size 0 and not
  // as an error.
  SequentialSource_t e;
  read(empty.xml, "/h", e);
  EXPECT_EQ(e.forward_props.size(), 0);
}

// ---- Contraction headers -------------------------------------------------------

TEST(RecordHeaders, ContractionHeaders) {
  // The constructors already size the arrays, two propagators for the meson record and three for
  // the baryon record, which is why the code below assigns entries without a resize.
  const QQbarMescomp_t m0;
  EXPECT_TRUE(m0.Dirac_basis);
  EXPECT_EQ(m0.forward_props.size(), 2);
  const QQQBarcomp_t b0;
  EXPECT_TRUE(b0.Dirac_basis);
  EXPECT_EQ(b0.forward_props.size(), 3);

  QQbarMescomp_t m;
  // The default is true, so false is the value that would reveal a flag lost in writing or
  // reading.
  m.Dirac_basis = false;
  m.forward_props[0] = sampleForward(3);
  m.forward_props[1] = sampleForward(4);
  Doc bare(everywhere(written(".", m)));
  EXPECT_EQ(bare.xml.count("/w/*"), 3);
  EXPECT_EQ(text(bare.xml, "/w/version"), "2");
  QQbarMescomp_t m2;
  read(bare.xml, "/w", m2);
  EXPECT_FALSE(m2.Dirac_basis);
  expectSameForward(m2.forward_props[1], m.forward_props[1]);

  QQQBarcomp_t b;
  for (int i = 0; i < 3; ++i) b.forward_props[i] = sampleForward(i);
  Doc wb(everywhere(written("QQQ", b)));
  QQQBarcomp_t b2;
  read(wb.xml, "/w/QQQ", b2);
  EXPECT_TRUE(b2.Dirac_basis);
  expectSameForward(b2.forward_props[2], b.forward_props[2]);

  // The old form: three named propagators, never the Dirac basis.
  std::string old = "<h><Dirac_basis>true</Dirac_basis>";
  // The old element names count from 1 while the array counts from 0, hence i - 1: Propagator1 is
  // built from entry 0. Each one is written as a document of its own, and its text is then pasted
  // into the old header.
  for (int i = 1; i <= 3; ++i) {
    const std::string name = "Propagator" + std::to_string(i);
    Doc one(everywhere(written(name, b.forward_props[i - 1])));
    std::ostringstream os;
    XMLReader r(one.xml, "/w");
    r.printCurrentContext(os);
    old += everywhere(os.str());
  }
  old += "</h>";
  Doc d(old);
  QQQBarcomp_t b3;
  read(d.xml, "/h", b3);
  // The old text says true on purpose: the reader must ignore that element in this form and report
  // false.
  EXPECT_FALSE(b3.Dirac_basis);
  expectSameForward(b3.forward_props[0], b.forward_props[0]);
}


}  // namespace
