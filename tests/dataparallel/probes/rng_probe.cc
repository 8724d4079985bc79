// Sets the seed limbs given on the command line (four integers), so tests
// can check that bad seeds are refused.
#include <cstdlib>

#include "zam_init.h"
#include "zam_layout.h"
#include "zam_random.h"

using namespace ZAM;

int main(int argc, char** argv) {
  ZAM_initialize(&argc, &argv);
  multi1d<int> nrow(4);
  for (int i = 0; i < 4; ++i) nrow[i] = 4;
  Layout::setLattSize(nrow);
  Layout::create();
  if (argc >= 5) {
    Seed s;
    for (int k = 0; k < 4; ++k) s.elem().elem().elem(k) = RScalar<int>(std::atoi(argv[1 + k]));
    RNG::setrn(s);
  }
  ZAM_finalize();
  return 0;
}
