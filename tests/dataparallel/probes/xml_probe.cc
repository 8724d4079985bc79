// Helper program of the XML run tests: each mode ends the job through one
// of the fatal paths of the XML readers and writers.
//
//   xml_probe read-missing FILE    open a reader on a file that is absent
//   xml_probe write-missing FILE   open a file writer where it cannot be
//   xml_probe write-full           write a document to /dev/full and close
//   xml_probe array-count          an array of 2 entries given only 1
//   xml_probe array-inside         an array writer destroyed inside an entry
//   xml_probe array-pop-first      pop of an array writer never pushed
//   xml_probe view-read            read a number array into a view
//   xml_probe agree                a failed read caught on every node
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "zam_init.h"
#include "zam_layout.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace ZAM;

int main(int argc, char** argv) {
  ZAM_initialize(&argc, &argv);
  const std::string mode = argc > 1 ? argv[1] : "";
  const std::string arg = argc > 2 ? argv[2] : "";

  if (mode == "read-missing") {
    XMLReader r(arg);
  } else if (mode == "write-missing") {
    XMLFileWriter w(arg);
  } else if (mode == "write-full") {
    XMLFileWriter w("/dev/full");
    push(w, "Doc");
    for (int i = 0; i < 1000; ++i) write(w, "v", i);
    pop(w);
    w.close();
  } else if (mode == "array-count") {
    XMLBufferWriter b;
    XMLArrayWriter arr(b, 2);
    push(arr, "A");
    push(arr);
    pop(arr);
    pop(arr);
  } else if (mode == "array-inside") {
    XMLBufferWriter b;
    XMLArrayWriter arr(b);
    push(arr, "A");
    push(arr);
  } else if (mode == "array-pop-first") {
    XMLBufferWriter b;
    XMLArrayWriter arr(b);
    pop(arr);
  } else if (mode == "view-read") {
    std::istringstream s(Layout::primaryNode() ? "<a>1 2 3</a>" : "");
    XMLReader r(s);
    int storage[2] = {0, 0};
    multi1d<int> view(storage, 2);
    read(r, "/a", view);
  } else if (mode == "agree") {
    std::istringstream s(Layout::primaryNode() ? "<a>1</a>" : "");
    XMLReader r(s);
    int v = 0;
    try {
      read(r, "/b", v);
    } catch (const std::string& e) {
      // Every node caught it: each reports on its own standard output, one
      // write per line so the lines of the nodes do not interleave.
      std::ostringstream line;
      line << "node " << Layout::nodeNumber() << " caught: " << e;
      std::cout << line.str() << std::flush;
    }
    read(r, "/a", v);
    std::ostringstream line;
    line << "node " << Layout::nodeNumber() << " read " << v << "\n";
    std::cout << line.str() << std::flush;
  } else {
    ZARIR::cerr << "unknown mode " << mode << std::endl;
    ZAM_abort(2);
  }
  ZARIR::cout << "probe finished" << std::endl;
  ZAM_finalize();
  return 0;
}
