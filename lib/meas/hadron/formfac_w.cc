// Form factors and their binary records (see formfac_w.h).
#include "meas/hadron/formfac_w.h"

#include <filesystem>
#include <system_error>

#include "zam_internal.h"

namespace Veltra {

using ZAM::Gamma;
using ZAM::LatticeComplex;
using ZAM::LatticePropagator;

namespace {

// The direction of the point-split current of gamma g, -1 for none.
int splitDirection(int g) {
  // Each pair of indices adds up to 15, and the member with a single bit set gives the direction
  // by that bit: 4 is bit 2, so 4 and 11 = 15 - 4 map to direction 2. The other eight indices have
  // no split part.
  switch (g) {
    case 1: case 14: return 0;
    case 2: case 13: return 1;
    case 4: case 11: return 2;
    case 7: case 8: return 3;
    default: return -1;
  }
}

void writeComplexes(ZAM::BinaryWriter& bin, const ZAM::multi1d<ZAM::Complex>& v) {
  // The count goes first because the reader sizes its array from it; an empty array is written as
  // the count 0 alone.
  bin.write(static_cast<int>(v.size()));
  for (int t = 0; t < v.size(); ++t) {
    const auto& z = v[t].elem().elem().elem();
    // Going through double fixes the file format at two float64 per number, whatever precision
    // Complex has in memory.
    const double re_im[2] = {z.real(), z.imag()};
    bin.writeArray(reinterpret_cast<const char*>(re_im), sizeof(double), 2);
  }
}

// Stops at 0 because size_t would wrap to a huge value and let every later count pass. With 2
// bytes left, taking 4 leaves 0.
void take(size_t& bytes_left, size_t n) { bytes_left = n > bytes_left ? 0 : bytes_left - n; }

int readInt(ZAM::BinaryReader& bin, size_t& bytes_left) {
  int v;
  bin.read(v);
  take(bytes_left, 4);
  return v;
}

// A count whose elements of at least element_bytes each fit in bytes_left.
int readCount(ZAM::BinaryReader& bin, size_t& bytes_left, const char* record, const char* what,
              size_t element_bytes) {
  // The count's own 4 bytes are taken off first, so the bound below covers only what follows it.
  const int n = readInt(bin, bytes_left);
  // Dividing avoids the overflow that n * element_bytes could have. With 40 bytes left and 16 per
  // element, n = 2 passes and n = 3 ends the job.
  if (n < 0 || static_cast<size_t>(n) > bytes_left / element_bytes)
    ZAM::fatal("read(", record, "): ", what, " = ", n, " does not fit the ", bytes_left,
               " bytes left in the file");
  return n;
}

void readComplexes(ZAM::BinaryReader& bin, ZAM::multi1d<ZAM::Complex>& v, size_t& bytes_left,
                   const char* what) {
  // 16 is the size of one number on disk, two float64.
  const int n = readCount(bin, bytes_left, "FormFac_momenta_t", what, 16);
  v.resize(n);
  for (int t = 0; t < n; ++t) {
    double re_im[2];
    bin.readArray(reinterpret_cast<char*>(re_im), sizeof(double), 2);
    v[t] = ZAM::cmplx(ZAM::Real(re_im[0]), ZAM::Real(re_im[1]));
  }
  // readArray does not touch bytes_left, so the whole array is charged here; readCount has already
  // made sure that it fits.
  take(bytes_left, 16 * static_cast<size_t>(n));
}

}  // namespace

void FormFac(FormFac_insertions_t& form, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
             const LatticePropagator& forward, const LatticePropagator& sequential,
             int gamma_insertion, const SftMom& phases, int t0) {
  const int L = phases.numTimeSlices();
  if (gamma_insertion < 0 || gamma_insertion > 15)
    ZAM::fatal("FormFac: gamma_insertion = ", gamma_insertion, " is outside 0..15");
  if (t0 < 0 || t0 >= L) ZAM::fatal("FormFac: t0 = ", t0, " is outside 0..", L - 1);
  const Gamma G(gamma_insertion);
  // A does not depend on g, so it is built once for all sixteen insertions.
  const LatticePropagator A = Gamma(15) * sequential * Gamma(15);
  form.version_word = kFormFacVersionWord;
  form.insertions.resize(16);
  for (int g = 0; g < 16; ++g) {
    const int mu = splitDirection(g);
    const LatticeComplex local = localInnerProduct(A, Gamma(g) * forward * G);
    const ZAM::multi2d<ZAM::Complex> H_loc = phases.sft(local);
    // Stays empty for a gamma without a direction; the loops below read it only when mu >= 0.
    ZAM::multi2d<ZAM::Complex> H_split;
    if (mu >= 0) {
      // The forward shift brings the value at x+mu to x, and the link at x carries it back in
      // colour, so both split terms become products at a single site.
      const LatticePropagator T = u[mu] * ZAM::shift(forward, ZAM::FORWARD, mu);
      const LatticePropagator UA = u[mu] * ZAM::shift(A, ZAM::FORWARD, mu);
      const LatticeComplex split = localInnerProduct(UA, (forward + Gamma(g) * forward) * G) -
                                   localInnerProduct(A, (T - Gamma(g) * T) * G);
      H_split = phases.sft(split);
    }
    FormFac_insertion_t& ins = form.insertions[g];
    ins.gamma_index = g;
    ins.momentum_records.resize(phases.numMomenta());
    for (int k = 0; k < phases.numMomenta(); ++k) {
      FormFac_momenta_t& m = ins.momentum_records[k];
      m.momentum = phases.momentum(k);
      m.local_values.resize(L);
      // Length 0 marks a gamma without a split part, and the reader gets the same empty array
      // back.
      m.split_values.resize(mu >= 0 ? L : 0);
      for (int t = 0; t < L; ++t) {
        // Time counts from the source slice; adding L keeps the dividend from going negative. With
        // L = 64 and t0 = 10, slice 10 goes to 0 and slice 9 to 63.
        const int t_eff = (t - t0 + L) % L;
        m.local_values[t_eff] = H_loc(k, t);
        if (mu >= 0) m.split_values[t_eff] = ZAM::Real(0.5) * H_split(k, t);
      }
    }
  }
}

void write(ZAM::BinaryWriter& bin, const FormFac_momenta_t& r) {
  // The constant is written, not r.magic, since FormFac leaves that member at 0 and the reader
  // insists on the constant.
  bin.write(kFormFacMagic);
  bin.write(static_cast<int>(r.momentum.size()));
  for (int c = 0; c < r.momentum.size(); ++c) bin.write(r.momentum[c]);
  writeComplexes(bin, r.local_values);
  writeComplexes(bin, r.split_values);
}

void write(ZAM::BinaryWriter& bin, const FormFac_insertion_t& r) {
  bin.write(r.gamma_index);
  bin.write(static_cast<int>(r.momentum_records.size()));
  for (int k = 0; k < r.momentum_records.size(); ++k) write(bin, r.momentum_records[k]);
}

void write(ZAM::BinaryWriter& bin, const FormFac_insertions_t& r) {
  bin.write(r.version_word);
  bin.write(static_cast<int>(r.insertions.size()));
  for (int g = 0; g < r.insertions.size(); ++g) write(bin, r.insertions[g]);
}

// Reads the fields in the order write puts them. The magic number is tested before any count is
// used, so a misplaced read stops before an array is sized.
void read(ZAM::BinaryReader& bin, FormFac_momenta_t& r, size_t& bytes_left) {
  r.magic = readInt(bin, bytes_left);
  if (r.magic != kFormFacMagic) ZAM::fatal("read(FormFac_momenta_t): magic number invalid");
  const int n = readCount(bin, bytes_left, "FormFac_momenta_t", "n_mom", 4);
  r.momentum.resize(n);
  for (int c = 0; c < n; ++c) r.momentum[c] = readInt(bin, bytes_left);
  readComplexes(bin, r.local_values, bytes_left, "n_local");
  readComplexes(bin, r.split_values, bytes_left, "n_split");
}

void read(ZAM::BinaryReader& bin, FormFac_insertion_t& r, size_t& bytes_left) {
  r.gamma_index = readInt(bin, bytes_left);
  // A momentum record holds at least its magic number and three counts.
  const int n = readCount(bin, bytes_left, "FormFac_insertion_t", "momentum records", 16);
  // The resize comes after the check in readCount, so a corrupt count cannot ask for more records
  // than the file could hold.
  r.momentum_records.resize(n);
  for (int k = 0; k < n; ++k) read(bin, r.momentum_records[k], bytes_left);
}

void read(ZAM::BinaryReader& bin, FormFac_insertions_t& r, size_t& bytes_left) {
  r.version_word = readInt(bin, bytes_left);
  // An insertion holds at least its gamma index and its count.
  const int n = readCount(bin, bytes_left, "FormFac_insertions_t", "insertions", 8);
  r.insertions.resize(n);
  for (int g = 0; g < n; ++g) read(bin, r.insertions[g], bytes_left);
}

void readFormFacFile(const std::string& name, FormFac_insertions_t& r) {
  ZAM::BinaryReader bin(name);
  // The reader starts at the beginning of the file, so the whole size is the initial budget. A
  // size of 0 makes the first nonzero count end the job.
  size_t bytes_left = formFacFileBytes(name);
  read(bin, r, bytes_left);
}

int readFormFacInt(ZAM::BinaryReader& bin, size_t& bytes_left) { return readInt(bin, bytes_left); }

int readFormFacCount(ZAM::BinaryReader& bin, size_t& bytes_left, const char* record,
                     const char* what, size_t element_bytes) {
  return readCount(bin, bytes_left, record, what, element_bytes);
}

size_t formFacFileBytes(const std::string& name) {
  unsigned long long size = 0;
  if (ZAM::Layout::primaryNode()) {
    std::error_code ec;
    size = std::filesystem::file_size(name, ec);
    // On failure file_size returns the largest value of its type, which would switch the bounds
    // off; 0 makes them refuse instead.
    if (ec) size = 0;
  }
  // Stands outside the branch because every node must take part. All nodes then hold the same
  // budget and reach the same verdict on each count.
  ZAM::Internal::broadcast(size);
  return static_cast<size_t>(size);
}

}  // namespace Veltra
