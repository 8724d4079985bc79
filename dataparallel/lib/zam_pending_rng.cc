// PLACEHOLDER until the random-number generator lands:
// Layout::initDefaults() calls RNG::initDefaultRNG() after the default shift
// maps. The generator family defines the real function (initRNG, then seed
// 11); when it does, delete this file and its line in layout.cmake.
namespace ZAM {
namespace RNG {

void initDefaultRNG() {}

}  // namespace RNG
}  // namespace ZAM
