// The name of a measurement's own XML output file.
//
//  makeXMLFileName(xml_file, update_no)  collective: the file name for the
//      measurement's separate XML output, which is xml_file itself (the
//      update number is accepted and not used). An empty name prints
//      "makeXMLFileName: empty xml file" on ZARIR::cerr and ends the job
//      through ZAM::fatal. A name that denotes the run's XML output file (the
//      same effective name, or the same file on disk as seen by the primary
//      node) would truncate that file: it prints "makeXMLFileName: xml file
//      NAME is the output file" and ends the job through ZAM::fatal; one
//      that is the input file, the configuration or a file the run has read
//      is refused the same way (checkFileToWrite, init/run_files.h).
#ifndef VELTRA_MAKE_XML_FILE_H
#define VELTRA_MAKE_XML_FILE_H

#include <string>

namespace Veltra {

std::string makeXMLFileName(std::string xml_file, unsigned long update_no);

}  // namespace Veltra

#endif
