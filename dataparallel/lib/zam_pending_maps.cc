// PLACEHOLDER until the shift maps land: Layout::initDefaults() calls
// initDefaultMaps() after the default sets are built. The shift-map family
// defines the real function (shift.make(NearestNeighborMapFunc())); when it
// does, delete this file and its line in layout.cmake.
namespace ZAM {

void initDefaultMaps() {}

}  // namespace ZAM
