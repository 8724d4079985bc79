// Binary file streams of the primary node: BinaryReader and BinaryWriter.
//
// Only the primary node (node 0) opens, reads and writes the file; on every
// other node the stream is never opened. Everything in the file is
// big-endian whatever the host. Each stream keeps a running CRC-32 (as
// ZAMUtil::crc32) of every byte that passes through it, taken over the
// bytes as they stand in the file; it is 0 at construction and is not
// reset by open().
//
// Stored forms (no alignment, no separators):
//   bool 1 byte (1 or 0; reading takes any non-zero byte as true), char 1,
//   short and unsigned short 2, int and unsigned int 4, long and unsigned
//   long 4 (32-bit on disk although long is wider here), float 4 and
//   double 8 (IEEE-754). A string is its characters and one line-end byte
//   (10): no length field, no zero byte.
//
// Collective calls: every node must make every call, in the same order.
// open(), is_open(), fail(), getChecksum(), readArray(), the typed reads and
// the string read communicate. readArrayPrimaryNode(), writeArray(), the
// typed writes, flush() and close() act on the primary node alone and do
// not communicate; callers still make them on all nodes.
//
// Failures end the job (ZAM_error_exit) with a message naming the file:
//   - a file that cannot be opened, on every node:
//     "BinaryReader: error opening file <name>" /
//     "BinaryWriter: error opening file <name>";
//   - a read that gets fewer bytes than asked (end of file, a failed
//     stream): "BinaryReader: error reading file <name>: <got> of <wanted>
//     bytes read", on every node for readArray and the typed reads, on the
//     primary node for readArrayPrimaryNode (the job ends either way, so no
//     node is left waiting and no caller sees unread data);
//   - a failed write, flush or close of a writer:
//     "BinaryWriter: error writing file <name>" /
//     "BinaryWriter: error closing file <name>";
//   - a long or unsigned long that does not fit its 4 bytes on disk:
//     "BinaryWriter: value <v> does not fit the 4 bytes of a long in file
//     <name>".
// The string read is the one soft failure: a line longer than maxlen - 1
// characters, or no line at all, puts the stream into its fail state, which
// fail() then reports on every node (see read(std::string&, size_t)).
#ifndef ZAM_BINARYIO_H
#define ZAM_BINARYIO_H

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace ZAM {

class BinaryReader {
 public:
  // No file; checksum 0.
  BinaryReader();
  // Checksum 0, then open(file).
  explicit BinaryReader(const std::string& file);
  // Closes the file on the primary node; no communication.
  ~BinaryReader();
  BinaryReader(const BinaryReader&) = delete;
  BinaryReader& operator=(const BinaryReader&) = delete;

  // The primary node opens the file for binary input (closing any file it
  // had open); fatal on every node when it is not open afterwards.
  void open(const std::string& file);
  // The primary node closes the file, if open.
  void close();
  // False before the data-parallel layer is started; otherwise the primary
  // node's answer on every node.
  bool is_open();
  // The primary node's fail-or-bad state (end of file alone does not
  // count), on every node.
  bool fail();
  // The primary node's running CRC-32, on every node.
  uint32_t getChecksum();

  // Primary node: reads size * nmemb bytes into buf, continues the checksum
  // over them as they came from the file and converts the words to host
  // order. Other nodes: nothing, buf untouched. A short read is fatal.
  void readArrayPrimaryNode(char* buf, size_t size, size_t nmemb);
  // readArrayPrimaryNode, then every node receives the host-order words.
  void readArray(char* buf, size_t size, size_t nmemb);

  // One value of its stored size; every node gets the primary node's value.
  void read(bool& v);
  void read(char& v);
  void read(short& v);
  void read(unsigned short& v);
  void read(int& v);
  void read(unsigned int& v);
  void read(long& v);
  void read(unsigned long& v);
  void read(float& v);
  void read(double& v);

  // One line: the primary node reads at most maxlen - 1 characters,
  // stopping before a line-end byte, which is consumed and not stored. The
  // checksum continues over the characters kept and one line-end byte
  // (whether or not the file had one there). Every node gets the same
  // string. A line cut at maxlen - 1 characters, or a read at the end of
  // the file, puts the stream into its fail state (the string holds what
  // was read, possibly nothing). A buffer that cannot be allocated is fatal
  // with "Couldnt new str in zam_io".
  void read(std::string& s, size_t maxlen);

 private:
  // Primary node: the bytes read into buf (size * nmemb wanted).
  size_t readLocal(char* buf, size_t size, size_t nmemb);
  template <typename T>
  void readWord(T& v) {
    readArray(reinterpret_cast<char*>(&v), sizeof(T), 1);
  }

  uint32_t checksum = 0;
  std::ifstream f;
  std::string filename_;  // for messages
};

class BinaryWriter {
 public:
  // No file; checksum 0.
  BinaryWriter();
  // Checksum 0, then open(file).
  explicit BinaryWriter(const std::string& file);
  // Flushes and closes the file on the primary node (fatal on failure); no
  // communication.
  ~BinaryWriter();
  BinaryWriter(const BinaryWriter&) = delete;
  BinaryWriter& operator=(const BinaryWriter&) = delete;

  // The primary node creates or truncates the file for binary output
  // (closing any file it had open); fatal on every node when it is not
  // open afterwards.
  void open(const std::string& file);
  // The primary node flushes and closes the file, if open; fatal on failure.
  void close();
  // The primary node flushes the file, if open; fatal on failure.
  void flush();
  // As for BinaryReader.
  bool is_open();
  bool fail();
  uint32_t getChecksum();

  // Primary node: writes nmemb words of size bytes from buf big-endian and
  // continues the checksum over the bytes written. buf is not modified.
  // Other nodes: nothing. A failed write is fatal.
  void writeArray(const char* buf, size_t size, size_t nmemb);

  // One value in its stored form, from the primary node's copy.
  void write(bool v);
  void write(char v);
  void write(short v);
  void write(unsigned short v);
  void write(int v);
  void write(unsigned int v);
  void write(long v);
  void write(unsigned long v);
  void write(float v);
  void write(double v);
  // The characters, then one line-end byte.
  void write(const std::string& s);
  void write(const char* s);

 private:
  void closeLocal();
  template <typename T>
  void writeWord(const T& v) {
    writeArray(reinterpret_cast<const char*>(&v), sizeof(T), 1);
  }

  uint32_t checksum = 0;
  std::ofstream f;
  std::string filename_;  // for messages
};

// Free forms of the typed reads and writes.
inline void read(BinaryReader& r, bool& v) { r.read(v); }
inline void read(BinaryReader& r, char& v) { r.read(v); }
inline void read(BinaryReader& r, short& v) { r.read(v); }
inline void read(BinaryReader& r, unsigned short& v) { r.read(v); }
inline void read(BinaryReader& r, int& v) { r.read(v); }
inline void read(BinaryReader& r, unsigned int& v) { r.read(v); }
inline void read(BinaryReader& r, long& v) { r.read(v); }
inline void read(BinaryReader& r, unsigned long& v) { r.read(v); }
inline void read(BinaryReader& r, float& v) { r.read(v); }
inline void read(BinaryReader& r, double& v) { r.read(v); }
inline void read(BinaryReader& r, std::string& s, size_t maxlen) { r.read(s, maxlen); }

inline BinaryReader& operator>>(BinaryReader& r, bool& v) { r.read(v); return r; }
inline BinaryReader& operator>>(BinaryReader& r, char& v) { r.read(v); return r; }
inline BinaryReader& operator>>(BinaryReader& r, short& v) { r.read(v); return r; }
inline BinaryReader& operator>>(BinaryReader& r, unsigned short& v) { r.read(v); return r; }
inline BinaryReader& operator>>(BinaryReader& r, int& v) { r.read(v); return r; }
inline BinaryReader& operator>>(BinaryReader& r, unsigned int& v) { r.read(v); return r; }
inline BinaryReader& operator>>(BinaryReader& r, long& v) { r.read(v); return r; }
inline BinaryReader& operator>>(BinaryReader& r, unsigned long& v) { r.read(v); return r; }
inline BinaryReader& operator>>(BinaryReader& r, float& v) { r.read(v); return r; }
inline BinaryReader& operator>>(BinaryReader& r, double& v) { r.read(v); return r; }

inline void write(BinaryWriter& w, bool v) { w.write(v); }
inline void write(BinaryWriter& w, char v) { w.write(v); }
inline void write(BinaryWriter& w, short v) { w.write(v); }
inline void write(BinaryWriter& w, unsigned short v) { w.write(v); }
inline void write(BinaryWriter& w, int v) { w.write(v); }
inline void write(BinaryWriter& w, unsigned int v) { w.write(v); }
inline void write(BinaryWriter& w, long v) { w.write(v); }
inline void write(BinaryWriter& w, unsigned long v) { w.write(v); }
inline void write(BinaryWriter& w, float v) { w.write(v); }
inline void write(BinaryWriter& w, double v) { w.write(v); }
inline void write(BinaryWriter& w, const std::string& s) { w.write(s); }
inline void write(BinaryWriter& w, const char* s) { w.write(s); }

inline BinaryWriter& operator<<(BinaryWriter& w, bool v) { w.write(v); return w; }
inline BinaryWriter& operator<<(BinaryWriter& w, short v) { w.write(v); return w; }
inline BinaryWriter& operator<<(BinaryWriter& w, unsigned short v) { w.write(v); return w; }
inline BinaryWriter& operator<<(BinaryWriter& w, int v) { w.write(v); return w; }
inline BinaryWriter& operator<<(BinaryWriter& w, unsigned int v) { w.write(v); return w; }
inline BinaryWriter& operator<<(BinaryWriter& w, long v) { w.write(v); return w; }
inline BinaryWriter& operator<<(BinaryWriter& w, unsigned long v) { w.write(v); return w; }
inline BinaryWriter& operator<<(BinaryWriter& w, float v) { w.write(v); return w; }
inline BinaryWriter& operator<<(BinaryWriter& w, double v) { w.write(v); return w; }
inline BinaryWriter& operator<<(BinaryWriter& w, const std::string& s) { w.write(s); return w; }
inline BinaryWriter& operator<<(BinaryWriter& w, const char* s) { w.write(s); return w; }
// A char is written with write(char) only; without this a char would be
// promoted and written as a 4-byte int.
BinaryWriter& operator<<(BinaryWriter& w, char v) = delete;

}  // namespace ZAM

#endif
