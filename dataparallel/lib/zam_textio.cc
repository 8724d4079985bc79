// Text file streams of the primary node (see zam_textio.h).
//
// TextReader: open/close/is_open/fail; typed reads extract on the primary
//   node and broadcast sizeof(T) bytes; the word read broadcasts its length
//   and then its characters.
// TextWriter: open/close/flush/is_open/fail; writes insert on the primary
//   node in the default format and check the stream after every value.
// Before the data-parallel layer is started and after it has stopped
// nothing is broadcast: each call answers from the process's own stream.
#include "zam_textio.h"

#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "zam_file_common.h"
#include "zam_init.h"
#include "zam_internal.h"
#include "zam_layout.h"

namespace ZAM {

using namespace FileCommon;

// The beginnings of the writer's failure messages; the file name follows.
constexpr const char* kWriteFailure = "TextWriter: error writing file ";
constexpr const char* kCloseFailure = "TextWriter: error closing file ";

// ------------------------------------------------------------------ TextReader

TextReader::TextReader() = default;

TextReader::TextReader(const std::string& file) { open(file); }

TextReader::~TextReader() { closeInput(f); }

void TextReader::open(const std::string& file) {
  filename_ = file;
  openInput(f, file, std::ios_base::in);
  if (!is_open()) ZAM_error_exit("failed to open file %s", file.c_str());
}

void TextReader::close() { closeInput(f); }

bool TextReader::is_open() { return isOpen(f); }

bool TextReader::fail() { return failed(f); }

template <typename T>
void TextReader::readPrimitive(T& v) {
  if (Layout::primaryNode()) f >> v;
  if (running()) Internal::broadcast(v);
}

void TextReader::read(char& v) { readPrimitive(v); }
void TextReader::read(int& v) { readPrimitive(v); }
void TextReader::read(unsigned int& v) { readPrimitive(v); }
void TextReader::read(short& v) { readPrimitive(v); }
void TextReader::read(unsigned short& v) { readPrimitive(v); }
void TextReader::read(long& v) { readPrimitive(v); }
void TextReader::read(unsigned long& v) { readPrimitive(v); }
void TextReader::read(float& v) { readPrimitive(v); }
void TextReader::read(double& v) { readPrimitive(v); }
void TextReader::read(bool& v) { readPrimitive(v); }

void TextReader::read(std::string& s) {
  std::string word;
  int len = 0;  // characters and the terminating zero
  if (Layout::primaryNode()) {
    f >> word;
    if (word.size() >= static_cast<size_t>(INT_MAX))
      ZAM_error_exit("TextReader: word of %zu characters in file %s is too long", word.size(),
                     filename_.c_str());
    len = static_cast<int>(word.size()) + 1;
  }
  if (running()) Internal::broadcast(len);
  if (len < 1) ZAM_error_exit("TextReader: inconsistent word length %d", len);
  std::unique_ptr<char[]> buf(new (std::nothrow) char[static_cast<size_t>(len)]);
  if (!buf) ZAM_error_exit("Unable to allocate dd_tmp in zam_io\n");
  if (Layout::primaryNode()) std::memcpy(buf.get(), word.c_str(), static_cast<size_t>(len));
  if (running()) Internal::broadcast(buf.get(), static_cast<size_t>(len));
  buf[static_cast<size_t>(len) - 1] = '\0';
  s.assign(buf.get());
}

// ------------------------------------------------------------------ TextWriter

TextWriter::TextWriter() = default;

TextWriter::TextWriter(const std::string& file) { open(file); }

TextWriter::~TextWriter() {
  if (Layout::primaryNode()) closeLocal();
}

void TextWriter::closeLocal() { closeOutput(f, kWriteFailure, kCloseFailure, filename_); }

void TextWriter::open(const std::string& file) {
  openOutput(f, file, std::ios_base::out | std::ios_base::trunc, kWriteFailure, kCloseFailure,
             filename_);
  filename_ = file;
  if (!is_open()) ZAM_error_exit("failed to open file %s", file.c_str());
}

void TextWriter::close() {
  if (Layout::primaryNode()) closeLocal();
}

void TextWriter::flush() {
  if (Layout::primaryNode() && f.is_open()) flushOutput(f, kWriteFailure, filename_);
}

bool TextWriter::is_open() { return isOpen(f); }

bool TextWriter::fail() { return failed(f); }

template <typename T>
void TextWriter::writePrimitive(const T& v) {
  if (!Layout::primaryNode()) return;
  f << v;
  if (f.fail()) ZAM_error_exit("%s%s", kWriteFailure, filename_.c_str());
}

void TextWriter::write(const std::string& s) { writePrimitive(s); }
void TextWriter::write(const char* s) { writePrimitive(s ? s : ""); }
void TextWriter::write(char v) { writePrimitive(v); }
void TextWriter::write(int v) { writePrimitive(v); }
void TextWriter::write(unsigned int v) { writePrimitive(v); }
void TextWriter::write(short v) { writePrimitive(v); }
void TextWriter::write(unsigned short v) { writePrimitive(v); }
void TextWriter::write(long v) { writePrimitive(v); }
void TextWriter::write(unsigned long v) { writePrimitive(v); }
void TextWriter::write(float v) { writePrimitive(v); }
void TextWriter::write(double v) { writePrimitive(v); }
void TextWriter::write(bool v) { writePrimitive(v); }

}  // namespace ZAM
