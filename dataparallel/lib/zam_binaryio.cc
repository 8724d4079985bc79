// Binary file streams of the primary node (see zam_binaryio.h).
//
// BinaryReader: open/close/is_open/fail/getChecksum, readArrayPrimaryNode
//   (primary node only), readArray (then broadcast), typed reads, line read.
// BinaryWriter: open/close/flush/is_open/fail/getChecksum, writeArray
//   (primary node only), typed writes, string writes.
// Only the primary node touches the file. Before the data-parallel layer is
// started and after it has stopped nothing is broadcast: each call then
// answers from the process's own stream.
#include "zam_binaryio.h"

#include <limits>
#include <memory>
#include <new>

#include "zam_binaryio_words.h"
#include "zam_byteorder.h"
#include "zam_crc32.h"
#include "zam_file_common.h"
#include "zam_init.h"
#include "zam_internal.h"
#include "zam_layout.h"

namespace ZAM {

static_assert(sizeof(bool) == 1 && sizeof(short) == 2 && sizeof(int) == 4,
              "stored sizes of bool, short and int");
static_assert(sizeof(float) == 4 && sizeof(double) == 8 &&
                  std::numeric_limits<float>::is_iec559 &&
                  std::numeric_limits<double>::is_iec559,
              "float and double are IEEE-754 single and double precision");

using namespace FileCommon;

// The beginnings of the writer's failure messages; the file name follows.
constexpr const char* kWriteFailure = "BinaryWriter: error writing file ";
constexpr const char* kCloseFailure = "BinaryWriter: error closing file ";

// ---------------------------------------------------------------- BinaryReader

BinaryReader::BinaryReader() = default;

BinaryReader::BinaryReader(const std::string& file) { open(file); }

BinaryReader::~BinaryReader() { closeInput(f); }

void BinaryReader::open(const std::string& file) {
  filename_ = file;
  openInput(f, file, std::ios_base::in | std::ios_base::binary);
  if (!is_open()) ZAM_error_exit("BinaryReader: error opening file %s", file.c_str());
}

void BinaryReader::close() { closeInput(f); }

bool BinaryReader::is_open() { return isOpen(f); }

bool BinaryReader::fail() { return failed(f); }

uint32_t BinaryReader::getChecksum() { return fromPrimary(checksum); }

size_t BinaryReader::readLocal(char* buf, size_t size, size_t nmemb) {
  return BinaryWords::readWords(f, buf, size, nmemb, checksum, ZAMUtil::big_endian());
}

void BinaryReader::readArrayPrimaryNode(char* buf, size_t size, size_t nmemb) {
  if (!Layout::primaryNode()) return;
  const size_t wanted = BinaryWords::byteCount("readArrayPrimaryNode", size, nmemb);
  const size_t got = readLocal(buf, size, nmemb);
  if (got != wanted)
    ZAM_error_exit("BinaryReader: error reading file %s: %zu of %zu bytes read", filename_.c_str(),
                   got, wanted);
}

void BinaryReader::readArray(char* buf, size_t size, size_t nmemb) {
  const size_t wanted = BinaryWords::byteCount("readArray", size, nmemb);
  // The primary node's byte count goes first, so that on a short read
  // every node stops with the same message instead of waiting for data.
  uint64_t got = 0;
  if (Layout::primaryNode()) got = readLocal(buf, size, nmemb);
  if (running()) Internal::broadcast(got);
  if (got != wanted)
    ZAM_error_exit("BinaryReader: error reading file %s: %zu of %zu bytes read", filename_.c_str(),
                   static_cast<size_t>(got), wanted);
  if (running()) Internal::broadcast(buf, wanted);
}

void BinaryReader::read(bool& v) {
  // Through a byte: a stored value other than 0 or 1 must not reach a bool.
  unsigned char b = 0;
  readWord(b);
  v = (b != 0);
}
void BinaryReader::read(char& v) { readWord(v); }
void BinaryReader::read(short& v) { readWord(v); }
void BinaryReader::read(unsigned short& v) { readWord(v); }
void BinaryReader::read(int& v) { readWord(v); }
void BinaryReader::read(unsigned int& v) { readWord(v); }
void BinaryReader::read(long& v) {
  int32_t w = 0;
  readWord(w);
  v = w;
}
void BinaryReader::read(unsigned long& v) {
  uint32_t w = 0;
  readWord(w);
  v = w;
}
void BinaryReader::read(float& v) { readWord(v); }
void BinaryReader::read(double& v) { readWord(v); }

void BinaryReader::read(std::string& s, size_t maxlen) {
  // Length (with its terminating zero) of the line the primary node kept;
  // it never exceeds the primary node's buffer of max(maxlen, 1) bytes.
  const size_t cap = maxlen > 0 ? maxlen : 1;
  std::unique_ptr<char[]> buf;
  uint32_t len = 0;
  if (Layout::primaryNode()) {
    if (cap > std::numeric_limits<uint32_t>::max())
      ZAM_error_exit("BinaryReader: line limit %zu is too large", maxlen);
    buf.reset(new (std::nothrow) char[cap]);
    if (!buf) ZAM_error_exit("Couldnt new str in zam_io\n");
    buf[0] = '\0';
    size_t n = 0;
    if (maxlen == 0) {
      f.setstate(std::ios_base::failbit);
    } else {
      f.getline(buf.get(), static_cast<std::streamsize>(maxlen));
      n = static_cast<size_t>(f.gcount());
      // gcount counts a consumed line end; the stream stops on one only
      // when it neither failed nor met the end of the file.
      if (n > 0 && !f.fail() && !f.eof()) --n;
    }
    buf[n] = '\0';
    const char eol = '\n';
    checksum = ZAMUtil::crc32(checksum, buf.get(), n);
    checksum = ZAMUtil::crc32(checksum, &eol, 1);
    len = static_cast<uint32_t>(n + 1);
  }
  if (running()) Internal::broadcast(len);
  if (len == 0 || len > cap)
    ZAM_error_exit("BinaryReader: inconsistent line length %u of file %s", len,
                   filename_.c_str());
  if (!Layout::primaryNode()) {
    buf.reset(new (std::nothrow) char[len]);
    if (!buf) ZAM_error_exit("Couldnt new str in zam_io\n");
  }
  if (running()) Internal::broadcast(buf.get(), len);
  s.assign(buf.get(), len - 1);
}

// ---------------------------------------------------------------- BinaryWriter

BinaryWriter::BinaryWriter() = default;

BinaryWriter::BinaryWriter(const std::string& file) { open(file); }

BinaryWriter::~BinaryWriter() {
  if (Layout::primaryNode()) closeLocal();
}

void BinaryWriter::closeLocal() { closeOutput(f, kWriteFailure, kCloseFailure, filename_); }

void BinaryWriter::open(const std::string& file) {
  openOutput(f, file, std::ios_base::out | std::ios_base::binary | std::ios_base::trunc, kWriteFailure, kCloseFailure,
             filename_);
  filename_ = file;
  if (!is_open()) ZAM_error_exit("BinaryWriter: error opening file %s", file.c_str());
}

void BinaryWriter::close() {
  if (Layout::primaryNode()) closeLocal();
}

void BinaryWriter::flush() {
  if (Layout::primaryNode() && f.is_open()) flushOutput(f, kWriteFailure, filename_);
}

bool BinaryWriter::is_open() { return isOpen(f); }

bool BinaryWriter::fail() { return failed(f); }

uint32_t BinaryWriter::getChecksum() { return fromPrimary(checksum); }

void BinaryWriter::writeArray(const char* buf, size_t size, size_t nmemb) {
  if (!Layout::primaryNode()) return;
  if (!BinaryWords::writeWords(f, buf, size, nmemb, checksum, ZAMUtil::big_endian()))
    ZAM_error_exit("%s%s", kWriteFailure, filename_.c_str());
}

void BinaryWriter::write(bool v) {
  const unsigned char b = v ? 1 : 0;
  writeWord(b);
}
void BinaryWriter::write(char v) { writeWord(v); }
void BinaryWriter::write(short v) { writeWord(v); }
void BinaryWriter::write(unsigned short v) { writeWord(v); }
void BinaryWriter::write(int v) { writeWord(v); }
void BinaryWriter::write(unsigned int v) { writeWord(v); }
void BinaryWriter::write(long v) {
  if (!Layout::primaryNode()) return;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    ZAM_error_exit("BinaryWriter: value %ld does not fit the 4 bytes of a long in file %s", v,
                   filename_.c_str());
  const int32_t w = static_cast<int32_t>(v);
  writeWord(w);
}
void BinaryWriter::write(unsigned long v) {
  if (!Layout::primaryNode()) return;
  if (v > std::numeric_limits<uint32_t>::max())
    ZAM_error_exit("BinaryWriter: value %lu does not fit the 4 bytes of a long in file %s", v,
                   filename_.c_str());
  const uint32_t w = static_cast<uint32_t>(v);
  writeWord(w);
}
void BinaryWriter::write(float v) { writeWord(v); }
void BinaryWriter::write(double v) { writeWord(v); }

void BinaryWriter::write(const std::string& s) {
  writeArray(s.data(), 1, s.size());
  write('\n');
}

void BinaryWriter::write(const char* s) {
  if (!Layout::primaryNode()) return;
  const std::string text = s ? s : "";
  write(text);
}

}  // namespace ZAM
