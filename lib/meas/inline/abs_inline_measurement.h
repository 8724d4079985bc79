// The interface of every inline measurement, the factory that makes them
// from their XML entries, and the reader of one entry.
//
// AbsInlineMeasurement
//   getFrequency()             how often the measurement asks to be run;
//   operator()(update_no, xml) runs it for that update number and writes its
//                              output block at the writer's position.
//   Measurements are owned through Handle and deleted through the virtual
//   destructor.
//
// TheInlineMeasurementFactory  the process-wide factory: key (the entry's
//   Name) -> creation function (XMLReader&, path) returning a new
//   measurement that reads its whole entry below path. Each measurement's
//   registerAll inserts its key once; a key registered twice ends the job.
//
//  read(xml, path, measurement)  collective: makes the measurement of the
//      entry at path. The entry's Name is read first; a failure prints
//      "Caught Exception Reading XML: " and the reader's text on ZARIR::cerr
//      and ends the job through ZAM::fatal. An unregistered Name makes the
//      factory list the registered keys and throw "Factory error: unknown
//      identifier: id = NAME\n". Otherwise the creation function gets (xml,
//      path), the reader and path given here, so the measurement reads Name,
//      Frequency and Param relative to the list; its failures pass through
//      unchanged. The new object replaces the one the handle held.
//  This is the element reader through which ZAM::read(xml, path,
//  multi1d<Handle<AbsInlineMeasurement>>&) reads a whole list.
#ifndef VELTRA_ABS_INLINE_MEASUREMENT_H
#define VELTRA_ABS_INLINE_MEASUREMENT_H

#include <string>

#include "core/handle.h"
#include "core/objfactory.h"
#include "core/singleton.h"
#include "core/typelist.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

class AbsInlineMeasurement {
 public:
  virtual ~AbsInlineMeasurement() {}
  virtual unsigned long getFrequency() const = 0;
  virtual void operator()(unsigned long update_no, ZAM::XMLWriter& xml) = 0;
};

typedef XMLFactory<AbsInlineMeasurement> TheInlineMeasurementFactory;

void read(ZAM::XMLReader& xml, const std::string& path, Handle<AbsInlineMeasurement>& measurement);

}  // namespace Veltra

#endif
