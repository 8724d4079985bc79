// The GAUSSIAN_INIT_NAMED_OBJECT measurement.
// Creates a named object filled with gaussian random numbers from the
// run's generator, of the type object_type chooses in its own function map.
//
// TheGaussianInitObjFuncMap  the process-wide FunctionMap (made on first
//     use) from a type name to an initialiser called as (object_id).
// GaussianInitObjCallMapEnv::registerAll()  fills it once; keys, in order:
//     "LatticePropagator" (every number of the propagator gaussian),
//     "Multi1dLatticeColorMatrix" (four colour-matrix fields filled in
//     direction order; general complex matrices, not SU(3)).
//     The object's file XML is <FileXML/>, its record XML <RecordXML/>; an
//     id already held throws the map's duplicate-id text.
//
// Entry:  NamedObject (object_id, object_type).
// Output: <gaussian_init_named_obj> update_no (no object_id).
// Lines:  "GAUSSIAN_INIT_NAMED_OBJECT: gaussian init", "... ran
//         successfully".
// Failures (code 1): "GAUSSIAN_INIT_NAMED_OBJECT: error message: " and the
// text (a type the map lacks, after its key listing; a duplicate id), or
// "GAUSSIAN_INIT_NAMED_OBJECT: cast error".
//
// InlineGaussianInitNamedObjParams  the declared record of the entry:
//     NamedObject (ObjIdType_t, named_obj_frame.h). A text exception while
//     the entry is read prints "InlineGaussianInitNamedObjParams: caught
//     Exception reading XML: " and the text and ends the job through
//     ZAM::fatal.
// InlineGaussianInitNamedObjEnv::registerAll()  registers the key "GAUSSIAN_INIT_NAMED_OBJECT"
//     (after its map) once; later calls return true at once.
#ifndef VELTRA_INLINE_GAUSSIAN_OBJ_H
#define VELTRA_INLINE_GAUSSIAN_OBJ_H

#include <string>

#include "core/funcmap.h"
#include "core/singleton.h"
#include "core/typelist.h"
#include "meas/inline/inline_measurement.h"
#include "meas/inline/io/named_obj_frame.h"

namespace Veltra {

namespace GaussianInitObjCallMapEnv {
struct DumbDisambiguator {};
bool registerAll();
}  // namespace GaussianInitObjCallMapEnv

typedef SingletonHolder<FunctionMap<GaussianInitObjCallMapEnv::DumbDisambiguator, void, std::string,
                                    MakeTypelist<const std::string&>::Result>>
    TheGaussianInitObjFuncMap;

namespace InlineGaussianInitNamedObjEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineGaussianInitNamedObjEnv

struct InlineGaussianInitNamedObjParams {
  ObjIdType_t named_obj;
  static const RecordLayout<InlineGaussianInitNamedObjParams>& layout();
};
VELTRA_RECORD_IO(InlineGaussianInitNamedObjParams)

class InlineGaussianInitNamedObj
    : public NamedObjMeasurement<InlineGaussianInitNamedObj, InlineGaussianInitNamedObjParams> {
 public:
  static constexpr const char* kKey = "GAUSSIAN_INIT_NAMED_OBJECT";
  static constexpr const char* kGroup = "gaussian_init_named_obj";
  using NamedObjMeasurement::NamedObjMeasurement;

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
