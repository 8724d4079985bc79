// Helpers shared by the primary-node file streams (binary, text and XML).
//
// running()             whether the data-parallel layer is started.
// agreed(local)         the primary node's flag on every node (one
//                       broadcast; none when the layer is not running).
// fromPrimary(local)    the primary node's value on every node (others
//                       give 0; no broadcast when the layer is not running).
// isOpen(f)             false before start-up, else the primary node's
//                       is_open() of its stream, on every node.
// failed(f)             the primary node's fail state, on every node.
// openInput(f, file, mode)
//                       primary node, layer running: closes what f had
//                       open and opens the file; the caller checks isOpen.
// closeInput(f)         primary node: closes f if open.
// openOutput(f, file, mode, write_failure, close_failure, old_file)
//                       as openInput, closing the old file (named
//                       old_file in its messages) with closeOutput first.
// flushOutput(f, write_failure, file)
//                       flushes f (the caller's node, f open).
// closeOutput(f, write_failure, close_failure, file)
//                       flushes and closes f if open (the caller's node).
// A failed file operation of the primary node ends the job at its site
// through ZAM_error_exit with "<write_failure><file>" or
// "<close_failure><file>", also in a stream destroyed after the layer has
// stopped (the process then ends itself with code 1).
#ifndef ZAM_FILE_COMMON_H
#define ZAM_FILE_COMMON_H

#include <fstream>
#include <string>

#include "zam_init.h"
#include "zam_internal.h"
#include "zam_layout.h"

namespace ZAM {
namespace FileCommon {

inline bool running() { return ZAM_isInitialized(); }

inline bool agreed(bool local) {
  bool v = local;
  if (running()) Internal::broadcast(v);
  return v;
}

template <typename T>
T fromPrimary(T local) {
  T v = Layout::primaryNode() ? local : T(0);
  if (running()) Internal::broadcast(v);
  return v;
}

template <typename Stream>
bool isOpen(const Stream& f) {
  if (!running()) return false;
  return agreed(Layout::primaryNode() && f.is_open());
}

template <typename Stream>
bool failed(const Stream& f) {
  return agreed(Layout::primaryNode() && f.fail());
}

// Before start-up every process counts as the primary node: the opens
// touch no file then, and the caller's isOpen check fails.
inline void openInput(std::ifstream& f, const std::string& file, std::ios_base::openmode mode) {
  if (!running() || !Layout::primaryNode()) return;
  if (f.is_open()) f.close();
  f.clear();
  f.open(file.c_str(), mode);
}

inline void closeInput(std::ifstream& f) {
  if (Layout::primaryNode() && f.is_open()) f.close();
}

inline void flushOutput(std::ofstream& f, const char* write_failure, const std::string& file) {
  f.flush();
  if (f.fail()) ZAM_error_exit("%s%s", write_failure, file.c_str());
}

inline void closeOutput(std::ofstream& f, const char* write_failure, const char* close_failure,
                        const std::string& file) {
  if (!f.is_open()) return;
  flushOutput(f, write_failure, file);
  f.close();
  if (f.fail()) ZAM_error_exit("%s%s", close_failure, file.c_str());
}

inline void openOutput(std::ofstream& f, const std::string& file, std::ios_base::openmode mode,
                       const char* write_failure, const char* close_failure,
                       const std::string& old_file) {
  if (!running() || !Layout::primaryNode()) return;
  closeOutput(f, write_failure, close_failure, old_file);
  f.clear();
  f.open(file.c_str(), mode);
}

}  // namespace FileCommon
}  // namespace ZAM

#endif
