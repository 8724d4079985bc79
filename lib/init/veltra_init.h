// Start and end of the program around its run: the data-parallel layer,
// the program's own command-line options, the XML file names they set and
// the two process-wide XML file writers (output and log).
//
// Settings (process-wide, defaults set during static initialisation):
//   input XML file "DATA" (-i, --veltra-i), output XML file "XMLDAT" (-o,
//   --veltra-o), log XML file "XMLLOG" (-l, --veltra-l), directory "."
//   (-cwd, --veltra-cwd).
//
//  initialize(argc, argv)  collective: starts the data-parallel layer unless
//      it runs already (its own options "-h", "-V", "-geom" are read there;
//      "-h" ends the job with code 1), then scans every argument once, in
//      order, each compared as a whole string: "-h"/"--help" ends the job
//      through ZAM::fatalStatus(0, usage), the usage text on the primary
//      node's error stream; a value option takes the next argument verbatim
//      (a later occurrence replaces an earlier one), and as the last
//      argument ends the job through ZAM::fatal with "Error: dangling -i
//      specified. " (-o, -l, -cwd alike, named by the short form); other
//      arguments are ignored.
//  finalize()  collective: closes the output writer and the log writer if
//      they were opened, then stops the data-parallel layer. Does nothing
//      when the layer is not running.
//
//  set.../get...: the settings. The file-name getters give the effective
//      name: the setting itself when it begins with "." or "/", else the
//      directory, "/" and the setting (an empty setting gives the directory
//      and "/"). getCWD gives the directory as stored.
//
//  getXMLOutputInstance()  the output writer; the first call opens (creates
//      or truncates) getXMLOutputFileName() with the XML prologue. A file
//      that cannot be opened ends the job ("Error opening write file =
//      NAME" from the writer, or ZAM::fatal with "Unable to open NAME" for
//      any other failure). A name that denotes the input file (sameFile)
//      would truncate the input before the run copies it: ZAM::fatal with
//      "Error: output file NAME is the input file". Once it is open, a
//      fatal end of the job (ZAM::fatal, or fatalLocal on the primary node)
//      ends the document before the abort: the elements still open are
//      closed and the root gets a last child Failure with the fatal line
//      (text), the caught error's own message where the fatal followed one
//      (cause, from ZAM::fatalWithCause) and the exit code (exit_code), so
//      what was written before stays readable. A fatal end met on another
//      node alone cannot reach the primary node's file.
//  getXMLLogInstance()     the log writer, opened the same way on the log
//      file name. Nothing in a run uses it, so a run makes no log file.
//
//  sameFile(a, b)  collective: whether two names denote one file: the same
//      name, or, as the primary node sees them, the same file on disk (a
//      link, another spelling of the path). Names of files that do not
//      exist yet compare by name only.
#ifndef VELTRA_INIT_H
#define VELTRA_INIT_H

#include <string>

#include "zam_xml_writer.h"

namespace Veltra {

void initialize(int* argc, char*** argv);
void finalize();

void setXMLInputFileName(const std::string& name);
void setXMLOutputFileName(const std::string& name);
void setXMLLogFileName(const std::string& name);
void setCWD(const std::string& dir);

std::string getCWD();
std::string getXMLInputFileName();
std::string getXMLOutputFileName();
std::string getXMLLogFileName();

ZAM::XMLFileWriter& getXMLOutputInstance();
ZAM::XMLFileWriter& getXMLLogInstance();

// Whether the output writer has been opened (by getXMLOutputInstance).
bool isXMLOutputOpen();

bool sameFile(const std::string& a, const std::string& b);

}  // namespace Veltra

#endif
