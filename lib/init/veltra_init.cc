// Initialisation, command line and the process-wide XML writers (see
// veltra_init.h).
#include "init/veltra_init.h"

#include <sys/stat.h>

#include <cstring>
#include <exception>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "core/caught_error.h"
#include "core/singleton.h"
#include "zam_init.h"
#include "zam_internal.h"
#include "zam_layout.h"
#include "zam_stdio.h"

namespace Veltra {

namespace {

std::string xml_input_file = "DATA";
std::string xml_output_file = "XMLDAT";
std::string xml_log_file = "XMLLOG";
std::string cwd = ".";

bool xml_output_opened = false;
bool xml_log_opened = false;

// Two holders of the same writer type, distinct by their lifetime tag.
typedef SingletonHolder<ZAM::XMLFileWriter, CreateUsingNew, DefaultLifetime1, SingleThreaded>
    TheXMLOutputWriter;
typedef SingletonHolder<ZAM::XMLFileWriter, CreateUsingNew, DefaultLifetime2, SingleThreaded>
    TheXMLLogWriter;

std::string constructFileName(const std::string& name) {
  if (!name.empty() && (name[0] == '.' || name[0] == '/')) return name;
  return getCWD() + "/" + name;
}

// One usage line: three blanks, the option padded to 13 characters, then
// the rest.
std::string usageLine(const char* option, const std::string& rest) {
  std::ostringstream os;
  os << "   " << std::left << std::setw(13) << option << rest << "\n";
  return os.str();
}

// The whole usage text; the failure function that prints it adds the final
// line end (an empty line after the options).
std::string usageText(const char* prog) {
  const std::string in = "[" + getXMLInputFileName() + "]  xml input file name";
  const std::string out = "[" + getXMLOutputFileName() + "]  xml output file name";
  const std::string log = "[" + getXMLLogFileName() + "]  xml log file name";
  const std::string dir = "[" + getCWD() + "]  directory for the xml files";
  return std::string("Usage: ") + prog + "  <options>\n" + usageLine("-h", "help") +
         usageLine("--help", "help") + usageLine("-i", in) + usageLine("--veltra-i", in) +
         usageLine("-o", out) + usageLine("--veltra-o", out) + usageLine("-l", log) +
         usageLine("--veltra-l", log) + usageLine("-cwd", dir) + usageLine("--veltra-cwd", dir);
}

// The end of the output document on a fatal path, on the primary node
// without communication: the elements still open below the root are
// closed, one element Failure holding the fatal line (text), the message
// of the caught error it followed (cause, only when there is one) and the
// exit code (exit_code) is added as the root's last child, the root is
// closed and the file flushed and closed, so that the results written
// before the failure stay a well-formed document. Before the root is open
// the Failure element is the document; after it is closed nothing is added.
void closeOutputOnFatal(const std::string& text, int status, const std::string& cause) {
  if (!xml_output_opened) return;
  ZAM::XMLFileWriter& xml = TheXMLOutputWriter::Instance();
  try {
    while (xml.openElements() > 1) ZAM::pop(xml);
    ZAM::push(xml, "Failure");
    ZAM::write(xml, "text", text);
    if (!cause.empty()) ZAM::write(xml, "cause", cause);
    ZAM::write(xml, "exit_code", status);
    ZAM::pop(xml);
    if (xml.openElements() == 1) ZAM::pop(xml);
  } catch (const std::string&) {
    // The document was complete already: a second root is refused.
  }
  xml.closeLocal();
}

// Opens a writer on its first use; every failure ends the job.
// on_fatal, when given, becomes the fatal hook once the file is open.
ZAM::XMLFileWriter& openedWriter(ZAM::XMLFileWriter& writer, bool& opened,
                                 const std::string& name, ZAM::FatalHook on_fatal) {
  if (!opened) {
    if (sameFile(name, getXMLInputFileName()))
      ZAM::fatal("Error: output file ", name, " is the input file");
    try {
      writer.open(name, true);
    } catch (...) {
      fatalCaught("Unable to open ", name);
    }
    opened = true;
    if (on_fatal != nullptr) ZAM::setFatalHook(on_fatal);
  }
  return writer;
}

}  // namespace

void initialize(int* argc, char*** argv) {
  if (!ZAM::ZAM_isInitialized()) ZAM::ZAM_initialize(argc, argv);

  const int n = *argc;
  char** args = *argv;
  struct ValueOption {
    const char* short_form;
    const char* long_form;
    void (*set)(const std::string&);
  };
  static const ValueOption value_options[] = {
      {"-i", "--veltra-i", setXMLInputFileName},
      {"-o", "--veltra-o", setXMLOutputFileName},
      {"-l", "--veltra-l", setXMLLogFileName},
      {"-cwd", "--veltra-cwd", setCWD},
  };

  for (int i = 0; i < n; ++i) {
    const char* arg = args[i];
    if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
      ZAM::fatalStatus(0, usageText(args[0]));
    }
    for (const ValueOption& opt : value_options) {
      if (std::strcmp(arg, opt.short_form) != 0 && std::strcmp(arg, opt.long_form) != 0) continue;
      if (i + 1 < n) {
        opt.set(args[i + 1]);
        ++i;
      } else {
        ZAM::fatal("Error: dangling ", opt.short_form, " specified. ");
      }
      break;
    }
  }
}

void finalize() {
  if (!ZAM::ZAM_isInitialized()) return;
  if (xml_output_opened) getXMLOutputInstance().close();
  if (xml_log_opened) getXMLLogInstance().close();
  ZAM::ZAM_finalize();
}

void setXMLInputFileName(const std::string& name) { xml_input_file = name; }
void setXMLOutputFileName(const std::string& name) { xml_output_file = name; }
void setXMLLogFileName(const std::string& name) { xml_log_file = name; }
void setCWD(const std::string& dir) { cwd = dir; }

std::string getCWD() { return cwd; }
std::string getXMLInputFileName() { return constructFileName(xml_input_file); }
std::string getXMLOutputFileName() { return constructFileName(xml_output_file); }
std::string getXMLLogFileName() { return constructFileName(xml_log_file); }

ZAM::XMLFileWriter& getXMLOutputInstance() {
  return openedWriter(TheXMLOutputWriter::Instance(), xml_output_opened, getXMLOutputFileName(),
                      closeOutputOnFatal);
}

ZAM::XMLFileWriter& getXMLLogInstance() {
  return openedWriter(TheXMLLogWriter::Instance(), xml_log_opened, getXMLLogFileName(), nullptr);
}

bool isXMLOutputOpen() { return xml_output_opened; }

bool sameFile(const std::string& a, const std::string& b) {
  bool same = a == b;
  if (!same && ZAM::Layout::primaryNode()) {
    struct stat sa, sb;
    same = ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }
  ZAM::Internal::broadcast(same);
  return same;
}

}  // namespace Veltra
