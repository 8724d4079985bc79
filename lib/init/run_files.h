// The files a run reads, so that no file the run writes replaces one of
// them: a writer that named the input file, the output file, the gauge
// configuration or an object file read earlier would destroy it, and a
// second writer of the output file would leave it unparsable.
//
//  noteFileRead(name, role)  collective: the run has read (or is about to
//      read) name; role says what it is ("the configuration file", "a file
//      this run has read"). A file this run wrote itself is not noted: the
//      run may write its own products again after reading them back.
//  checkFileToWrite(what, name)  collective, before anything opens name for
//      writing: when name denotes (sameFile: the same name, or the same
//      file on disk through links or "..") the input file, the output file
//      or a file noted as read, ends the job through ZAM::fatal (code 1)
//      with "<what>: refusing to write NAME: it is ROLE OTHER", naming
//      both files. A file allowed is noted as written by the run.
//  gaugeStartupReadsFile(cfg_type)  whether the start of that type reads
//      cfg_file.
//  forgetFilesRead()  drops the notes of files read and written (for a
//      second run in one process).
#ifndef VELTRA_RUN_FILES_H
#define VELTRA_RUN_FILES_H

#include <string>

#include "core/enum_io/enum_cfgtype_io.h"

namespace Veltra {

void noteFileRead(const std::string& name, const std::string& role);
void checkFileToWrite(const std::string& what, const std::string& name);
bool gaugeStartupReadsFile(CfgType cfg_type);
void forgetFilesRead();

}  // namespace Veltra

#endif
