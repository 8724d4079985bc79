// The files a run reads and writes, so that no file the run writes replaces
// one it needs: a writer that named the input file, the output file, the
// gauge configuration or an object file read earlier would destroy it, a
// second writer of the output file would leave it unparsable, and a
// measurement writing a file that an earlier measurement wrote would
// silently replace that measurement's product.
//
//  noteFileRead(name, role)  collective: the run has read (or is about to
//      read) name; role says what it is ("the configuration file", "a file
//      this run has read"). A file this run wrote itself is not noted as
//      read: it is marked as read back instead, and the run may then write
//      its own product again (write, read back, write a new version).
//  checkFileToWrite(what, name)  collective, before anything opens name for
//      writing: when name denotes (sameFile: the same name, or the same
//      file on disk through links or "..") the input file, the output file
//      or a file noted as read, ends the job through ZAM::fatal (code 1)
//      with "<what>: refusing to write NAME: it is ROLE OTHER", naming
//      both files. When it denotes a file that an earlier measurement of
//      the run wrote (core/measurement_context.h) and the run has not read
//      back since, ends the job the same way with "<what>: refusing to
//      write NAME: measurement M (KEY) would replace OTHER, which
//      measurement N (KEY) of this run wrote", naming both measurements
//      and both names. When it denotes a file that the running
//      measurement itself writes already (two of its files given one
//      name: a summary and a block file, two block files), ends the job
//      with "<what>: refusing to write NAME: measurement M (KEY) writes
//      OTHER already". Outside every measurement a file may be checked
//      again. A file allowed is noted as written by the running
//      measurement.
//  checkFileToRewrite(what, name)  collective, before a measurement that
//      reads name replaces it with a new form of what it read (a conversion
//      in place): checkFileToWrite, with name counted as read back first,
//      so that a product of an earlier measurement may be converted. A file
//      that is not the run's own product is not noted as read.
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
void checkFileToRewrite(const std::string& what, const std::string& name);
bool gaugeStartupReadsFile(CfgType cfg_type);
void forgetFilesRead();

}  // namespace Veltra

#endif
