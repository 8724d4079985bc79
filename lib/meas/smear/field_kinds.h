// The parts every kind of the field-typed factories shares (quark
// displacements, quark smearings: one factory per field type, propagator,
// fermion and colour vector), written once.
//
//  VELTRA_FIELD_KIND_DECLARATIONS(BASE)  in a kind's header, inside its
//      namespace, after its Params: the key `name`, registerAll(), the free
//      read(xml, path, Params&) and write(xml, path, const Params&), and the
//      creation functions createProp, createFerm and createColorVec
//      (XMLReader&, path) returning a new BASE<T> of the field type.
//  VELTRA_FIELD_KIND(BASE, FACTORY, PRODUCT, KEY)  in the kind's source, inside
//      its namespace: name = KEY; read and write through the Params
//      constructor and Params::writeXML; each creation function returns a
//      new PRODUCT<T>(Params(xml, path)) (reader failures pass through);
//      registerAll() enters the three in FACTORY<T> of their field type the
//      first time (registerKind) and returns true at once afterwards.
//  VELTRA_PARAMS_READ_WRITE()  the read and write of VELTRA_FIELD_KIND
//      alone, for kinds that register otherwise; VELTRA_PARAMS_READ() the
//      read alone, for records without a writer.
#ifndef VELTRA_FIELD_KINDS_H
#define VELTRA_FIELD_KINDS_H

#include <string>

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

#define VELTRA_FIELD_KIND_DECLARATIONS(BASE)                                              \
  extern const std::string name;                                                          \
  bool registerAll();                                                                     \
  void read(ZAM::XMLReader& xml, const std::string& path, Params& param);                 \
  void write(ZAM::XMLWriter& xml, const std::string& path, const Params& param);          \
  BASE<ZAM::LatticePropagator>* createProp(ZAM::XMLReader& xml, const std::string& path); \
  BASE<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader& xml, const std::string& path);    \
  BASE<ZAM::LatticeColorVector>* createColorVec(ZAM::XMLReader& xml, const std::string& path);

#define VELTRA_PARAMS_READ()                                               \
  void read(ZAM::XMLReader& xml, const std::string& path, Params& param) { \
    param = Params(xml, path);                                             \
  }

#define VELTRA_PARAMS_READ_WRITE()                                                \
  VELTRA_PARAMS_READ()                                                            \
  void write(ZAM::XMLWriter& xml, const std::string& path, const Params& param) { \
    param.writeXML(xml, path);                                                    \
  }

#define VELTRA_FIELD_KIND(BASE, FACTORY, PRODUCT, KEY)                                            \
  namespace {                                                                                     \
  bool registered = false;                                                                        \
  }                                                                                               \
  const std::string name = KEY;                                                                   \
  VELTRA_PARAMS_READ_WRITE()                                                                      \
  BASE<ZAM::LatticePropagator>* createProp(ZAM::XMLReader& xml, const std::string& path) {        \
    return new PRODUCT<ZAM::LatticePropagator>(Params(xml, path));                                \
  }                                                                                               \
  BASE<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader& xml, const std::string& path) {           \
    return new PRODUCT<ZAM::LatticeFermion>(Params(xml, path));                                   \
  }                                                                                               \
  BASE<ZAM::LatticeColorVector>* createColorVec(ZAM::XMLReader& xml, const std::string& path) {   \
    return new PRODUCT<ZAM::LatticeColorVector>(Params(xml, path));                               \
  }                                                                                               \
  bool registerAll() {                                                                            \
    return ::Veltra::registerKind<FACTORY<ZAM::LatticePropagator>, FACTORY<ZAM::LatticeFermion>,  \
                                  FACTORY<ZAM::LatticeColorVector>>(registered, name, createProp, \
                                                                    createFerm, createColorVec);  \
  }

#endif
