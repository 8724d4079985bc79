// Profiling hooks: accepted and ignored (see zam_profile.h).
#include "zam_profile.h"

namespace ZAM {
namespace {
int prof_level = 0;
int prog_prof_level = 0;
}  // namespace

int getProfileLevel() { return prof_level; }
int getProgramProfileLevel() { return prog_prof_level; }
// Hands back the stored level and drops the argument. Nothing here writes the level, so it stays
// 0, and a save-and-restore pair such as the one in initRNG changes nothing.
int setProfileLevel(int) { return prof_level; }
int setProgramProfileLevel(int) { return prog_prof_level; }
void initProfile(const std::string&, const std::string&, int) {}
void closeProfile() {}
void printProfile() {}
void pushProfileInfo(int, const std::string&, const std::string&, int) {}
void popProfileInfo() {}

}  // namespace ZAM
