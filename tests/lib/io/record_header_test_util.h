// Helpers of the record header tests (io/qprop_io.h, io/seqprop_io.h,
// io/aniso_io.h), which run in one binary on 1 and 2 processes.
//
//   Doc(text)                 a reader on a document given as text
//   written(path, r, w)       what the writer of r writes at path inside the
//                             element w, as a document to query
//   everywhere(s)             the primary node's s on every node
//   text(xml, path)           the string at path
//   ints(a)                   the integers of a, separated by blanks
//   printed(f)                what f prints on the primary node's standard
//                             output, on every node
//   kFermAct, kInvert         an action and a solver group as text
//   propHeader(v, body)       a propagator header of version v around body
//   sampleForward(t)          a forward propagator with its three headers,
//                             its source on time slice t
//   expectSameForward(a, b)   the headers of a and b hold the same groups
#ifndef VELTRA_TESTS_RECORD_HEADER_TEST_UTIL_H
#define VELTRA_TESTS_RECORD_HEADER_TEST_UTIL_H

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "io/qprop_io.h"
#include "zam.h"
#include "zam_internal.h"
#include "zam_xmlio.h"

namespace record_header_test {

using ZAM::multi1d;
using ZAM::XMLBufferWriter;
using ZAM::XMLReader;

// A reader on a document given as text.
struct Doc {
  explicit Doc(const std::string& text) : is(text), xml(is) {}
  std::istringstream is;
  XMLReader xml;
};

// What a writer writes, as a document to query.
template <class R>
inline std::string written(const std::string& path, const R& record, const std::string& wrapper = "w") {
  XMLBufferWriter out;
  ZAM::push(out, wrapper);
  write(out, path, record);
  ZAM::pop(out);
  return out.str();
}

// The same string on every node (the buffer writer's text is the primary
// node's).
inline std::string everywhere(std::string s) {
  ZAM::Internal::broadcast_str(s);
  return s;
}

inline std::string text(XMLReader& xml, const std::string& path) {
  std::string s;
  ZAM::read(xml, path, s);
  return s;
}

inline std::string ints(const multi1d<int>& a) {
  std::string s;
  for (int i = 0; i < a.size(); ++i) s += (i ? " " : "") + std::to_string(a[i]);
  return s;
}

// Runs f with the primary node's standard output captured; every node gets
// the text.
inline std::string printed(const std::function<void()>& f) {
  testing::internal::CaptureStdout();
  f();
  return everywhere(testing::internal::GetCapturedStdout());
}

inline const char* const kFermAct =
    "<FermionAction><FermAct>UNPRECONDITIONED_WILSON</FermAct><Mass>0.1</Mass>"
    "<FermionBC><FermBC>SIMPLE_FERMBC</FermBC><boundary>1 1 1 -1</boundary></FermionBC>"
    "</FermionAction>";
inline const char* const kInvert =
    "<InvertParam><invType>CG_INVERTER</invType><RsdCG>1e-08</RsdCG><MaxCG>100</MaxCG>"
    "</InvertParam>";

inline std::string propHeader(int version, const std::string& body) {
  return "<h><version>" + std::to_string(version) + "</version>" + body + "</h>";
}


// A forward propagator with its three headers, written with and without a
// wrapper of its own.
inline Veltra::ForwardProp_t sampleForward(int t) {
  Veltra::ForwardProp_t f;
  Doc sink("<h><version>5</version><Sink><SinkType>POINT_SINK</SinkType><j_decay>3</j_decay>"
           "</Sink></h>");
  read(sink.xml, "/h", f.sink_header);
  Doc prop(propHeader(9, std::string("<quarkSpinType>FULL</quarkSpinType><obsvP>true</obsvP>") +
                             kFermAct + kInvert));
  read(prop.xml, "/h", f.prop_header);
  Doc src("<h><version>6</version><Source><SourceType>POINT_SOURCE</SourceType><j_decay>3"
          "</j_decay><t_srce>0 0 0 " + std::to_string(t) + "</t_srce></Source></h>");
  read(src.xml, "/h", f.source_header);
  return f;
}

inline void expectSameForward(const Veltra::ForwardProp_t& a, const Veltra::ForwardProp_t& b) {
  EXPECT_EQ(a.sink_header.sink.xml, b.sink_header.sink.xml);
  EXPECT_EQ(a.prop_header.fermact.xml, b.prop_header.fermact.xml);
  EXPECT_EQ(a.prop_header.invParam.xml, b.prop_header.invParam.xml);
  EXPECT_EQ(a.source_header.source.xml, b.source_header.source.xml);
  EXPECT_EQ(a.source_header.t_source, b.source_header.t_source);
}

}  // namespace record_header_test

#endif
