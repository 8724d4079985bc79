// Takes one failure path of the binary and text file streams, so tests can
// check the messages and exit codes:
//   unstarted                is_open() of every stream before start-up
//   open-unstarted F         BinaryWriter on F before start-up
//   open-binary-reader F     BinaryReader on F
//   open-binary-writer F     BinaryWriter on F
//   open-text-reader F       TextReader on F
//   open-text-writer F       TextWriter on F
//   write-big F              one large writeArray to F
//   write-close F            a small write to F, then close()
//   write-destroy F          a small write to F, then the destructor
//   text-close F             a small text write to F, then close()
//   short-read F             writes 2 bytes to F, reads an int from it
//   short-read-primary F     the same with readArrayPrimaryNode
//   long-too-wide F          writes a long that needs more than 4 bytes
// The primary node prints "survived" if a mode that should fail comes back.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "zam_binaryio.h"
#include "zam_init.h"
#include "zam_layout.h"
#include "zam_textio.h"

using namespace ZAM;

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const std::string file = argc > 2 ? argv[2] : "";
  if (mode == "unstarted") {
    BinaryReader br;
    BinaryWriter bw;
    TextReader tr;
    TextWriter tw;
    std::printf("before start: %d %d %d %d\n", br.is_open(), bw.is_open(), tr.is_open(),
                tw.is_open());
    std::fflush(stdout);
  }
  if (mode == "open-unstarted") BinaryWriter w(file);
  ZAM_initialize(&argc, &argv);
  if (mode == "open-binary-reader") {
    BinaryReader r(file);
  } else if (mode == "open-binary-writer") {
    BinaryWriter w(file);
  } else if (mode == "open-text-reader") {
    TextReader r(file);
  } else if (mode == "open-text-writer") {
    TextWriter w(file);
  } else if (mode == "write-big") {
    BinaryWriter w(file);
    std::vector<double> v(1 << 17, 1.0);
    w.writeArray(reinterpret_cast<const char*>(v.data()), sizeof(double), v.size());
  } else if (mode == "write-close") {
    BinaryWriter w(file);
    w << 1;
    w.close();
  } else if (mode == "write-destroy") {
    BinaryWriter w(file);
    w << 1;
  } else if (mode == "text-close") {
    TextWriter w(file);
    w << "text " << 1;
    w.close();
  } else if (mode == "short-read" || mode == "short-read-primary") {
    {
      BinaryWriter w(file);
      w << static_cast<short>(7);
    }
    BinaryReader r(file);
    int v = 0;
    if (mode == "short-read")
      r >> v;
    else
      r.readArrayPrimaryNode(reinterpret_cast<char*>(&v), sizeof(int), 1);
  } else if (mode == "long-too-wide") {
    BinaryWriter w(file);
    w << (1L << 40);
  }
  if (mode != "unstarted" && Layout::primaryNode()) std::printf("survived %s\n", mode.c_str());
  ZAM_finalize();
  return 0;
}
