// Profiling hooks. The start-up, shut-down, layout and random-number code
// call them; in this system they record nothing and print nothing, and
// both levels stay 0.
#ifndef ZAM_PROFILE_H
#define ZAM_PROFILE_H

#include <string>

namespace ZAM {

int getProfileLevel();
int getProgramProfileLevel();
// Return the current level and leave it unchanged.
int setProfileLevel(int level);
int setProgramProfileLevel(int level);

void initProfile(const std::string& file, const std::string& caller, int line);
void closeProfile();
void printProfile();
void pushProfileInfo(int level, const std::string& file, const std::string& caller, int line);
void popProfileInfo();

}  // namespace ZAM

#endif
