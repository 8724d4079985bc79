// Text file streams of the primary node: TextReader and TextWriter.
//
// Only the primary node (node 0) opens, reads and writes the file. Values
// are read with the standard formatted extraction on the primary node and
// broadcast (sizeof the value's type), so every node returns the same
// value; values are written with the standard formatted insertion on the
// primary node alone. No checksum, no byte-order conversion.
//
// The writer never touches the formatting state of its stream: integers in
// decimal, floating values in general notation with 6 significant digits,
// bool as 1 or 0, characters and strings as they are. Nothing is added
// between values.
//
// Collective calls: every node makes every call, in the same order. open(),
// is_open(), fail() and every read communicate; writes, flush() and close()
// act on the primary node alone.
//
// Failures (ZAM_error_exit):
//   - a file that cannot be opened ends the job on every node with
//     "failed to open file <name>" (reader and writer alike);
//   - a failed write, flush or close ends the job with "TextWriter: error
//     writing file <name>" or "TextWriter: error closing file <name>";
//   - a failed extraction is not fatal: the primary node's stream enters
//     its fail state, every node receives the value the primary node's
//     variable then holds, and fail() reports the failure on every node.
#ifndef ZAM_TEXTIO_H
#define ZAM_TEXTIO_H

#include <fstream>
#include <string>

namespace ZAM {

class TextReader {
 public:
  // No file.
  TextReader();
  // open(file).
  explicit TextReader(const std::string& file);
  // Closes the file on the primary node; no communication.
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // The primary node opens the file for input (closing any file it had
  // open); fatal on every node when it is not open afterwards.
  void open(const std::string& file);
  // The primary node closes the file, if open.
  void close();
  // False before the data-parallel layer is started; otherwise the primary
  // node's answer on every node.
  bool is_open();
  // The primary node's fail-or-bad state, on every node.
  bool fail();

  // One value by formatted extraction (leading white space skipped; a char
  // is the next non-blank character; a bool is the digit 0 or 1).
  void read(char& v);
  void read(int& v);
  void read(unsigned int& v);
  void read(short& v);
  void read(unsigned short& v);
  void read(long& v);
  void read(unsigned long& v);
  void read(float& v);
  void read(double& v);
  void read(bool& v);
  // One white-space-delimited word; empty after a failed extraction. A
  // buffer that cannot be allocated is fatal with
  // "Unable to allocate dd_tmp in zam_io".
  void read(std::string& s);

 private:
  template <typename T>
  void readPrimitive(T& v);

  std::ifstream f;
  std::string filename_;
};

class TextWriter {
 public:
  // No file.
  TextWriter();
  // open(file).
  explicit TextWriter(const std::string& file);
  // Flushes and closes the file on the primary node (fatal on failure); no
  // communication.
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // The primary node creates or truncates the file (closing any file it had
  // open); fatal on every node when it is not open afterwards.
  void open(const std::string& file);
  // The primary node flushes and closes the file, if open.
  void close();
  // The primary node flushes the file, if open.
  void flush();
  // As for TextReader.
  bool is_open();
  bool fail();

  // The value in the stream's default format, on the primary node.
  void write(const std::string& s);
  void write(const char* s);
  void write(char v);
  void write(int v);
  void write(unsigned int v);
  void write(short v);
  void write(unsigned short v);
  void write(long v);
  void write(unsigned long v);
  void write(float v);
  void write(double v);
  void write(bool v);

 private:
  void closeLocal();
  template <typename T>
  void writePrimitive(const T& v);

  std::ofstream f;
  std::string filename_;
};

inline TextReader& operator>>(TextReader& r, char& v) { r.read(v); return r; }
inline TextReader& operator>>(TextReader& r, int& v) { r.read(v); return r; }
inline TextReader& operator>>(TextReader& r, unsigned int& v) { r.read(v); return r; }
inline TextReader& operator>>(TextReader& r, short& v) { r.read(v); return r; }
inline TextReader& operator>>(TextReader& r, unsigned short& v) { r.read(v); return r; }
inline TextReader& operator>>(TextReader& r, long& v) { r.read(v); return r; }
inline TextReader& operator>>(TextReader& r, unsigned long& v) { r.read(v); return r; }
inline TextReader& operator>>(TextReader& r, float& v) { r.read(v); return r; }
inline TextReader& operator>>(TextReader& r, double& v) { r.read(v); return r; }
inline TextReader& operator>>(TextReader& r, bool& v) { r.read(v); return r; }
inline TextReader& operator>>(TextReader& r, std::string& s) { r.read(s); return r; }

inline TextWriter& operator<<(TextWriter& w, const std::string& s) { w.write(s); return w; }
inline TextWriter& operator<<(TextWriter& w, const char* s) { w.write(s); return w; }
inline TextWriter& operator<<(TextWriter& w, int v) { w.write(v); return w; }
inline TextWriter& operator<<(TextWriter& w, unsigned int v) { w.write(v); return w; }
inline TextWriter& operator<<(TextWriter& w, short v) { w.write(v); return w; }
inline TextWriter& operator<<(TextWriter& w, unsigned short v) { w.write(v); return w; }
inline TextWriter& operator<<(TextWriter& w, long v) { w.write(v); return w; }
inline TextWriter& operator<<(TextWriter& w, unsigned long v) { w.write(v); return w; }
inline TextWriter& operator<<(TextWriter& w, float v) { w.write(v); return w; }
inline TextWriter& operator<<(TextWriter& w, double v) { w.write(v); return w; }
inline TextWriter& operator<<(TextWriter& w, bool v) { w.write(v); return w; }
// A char is written with write(char) only; without this a char would be
// promoted and written as its code number.
TextWriter& operator<<(TextWriter& w, char v) = delete;

}  // namespace ZAM

#endif
