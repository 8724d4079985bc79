// Form factors: three-point correlators of a forward propagator Q and a
// sequential propagator S with one inserted quark bilinear, local for the
// sixteen gammas and point-split for the eight that carry a direction,
// projected on a momentum set per time slice from the source slice on; and
// their big-endian binary records.
//
// Records (all ints 32-bit on disk, Complex two float64, real first):
//   FormFac_momenta_t    magic (set by the reader), momentum (3 ints),
//                        local_values (L), split_values (L, or empty)
//   FormFac_insertion_t  gamma_index, momentum_records
//   FormFac_insertions_t version_word (kFormFacVersionWord), insertions (16)
// On disk each count precedes its elements; a momentum record begins with
// the magic number 20301.
//
//  FormFac(form, u, Q, S, gamma_insertion, phases, t0)  collective. With
//      A = Gamma(15) S Gamma(15) and G = Gamma(gamma_insertion), entry g of
//      form.insertions holds per momentum k of phases and per time slice t,
//      at index (t - t0 + L) mod L: the local value sum over the slice of
//      phase_k Tr[A^dagger Gamma(g) Q G], and for g in {1,14}, {2,13},
//      {4,11}, {7,8} (directions mu = 0, 1, 2, 3) half the point-split
//      value Tr[(U_mu A(x+mu))^dagger (1 + Gamma(g)) Q G] -
//      Tr[A^dagger (1 - Gamma(g)) U_mu Q(x+mu) G]. version_word is set to
//      kFormFacVersionWord. gamma_insertion outside 0..15 and t0 outside
//      0..L-1 end the job (code 1) with "FormFac: " and the value.
//  write(BinaryWriter&, record)  appends the record; collective as the
//      writer's writes.
//  read(BinaryReader&, record, bytes_left)  parses the record, resizing
//      each array to the count read; bytes_left is what the file holds
//      from the reader's position on and is lowered by what is read. A
//      momentum record not starting with 20301 ends the job with
//      "read(FormFac_momenta_t): magic number invalid"; a count that is
//      negative or whose elements cannot fit in bytes_left ends it with
//      "read(RECORD): COUNT = N does not fit the M bytes left in the file",
//      before anything is allocated.
//  readFormFacFile(name, record)  collective: a whole file holding one
//      FormFac_insertions_t, bounded by the file's size.
//  The pieces of those readers, for files built on these records:
//  readFormFacInt(bin, bytes_left)  one int32, bytes_left lowered by 4.
//  readFormFacCount(bin, bytes_left, record, what, element_bytes)  an int32
//      count whose elements of at least element_bytes each fit in
//      bytes_left, else the job ends with the message above.
//  formFacFileBytes(name)  collective: the size of the file name on the
//      primary node (0 when it cannot be had), on every node.
#ifndef VELTRA_FORMFAC_W_H
#define VELTRA_FORMFAC_W_H

#include <cstddef>
#include <string>

#include "util/ft/sftmom.h"
#include "zam.h"

namespace Veltra {

const int kFormFacMagic = 20301;
const int kFormFacVersionWord = 1;

struct FormFac_momenta_t {
  int magic = 0;
  ZAM::multi1d<int> momentum;
  ZAM::multi1d<ZAM::Complex> local_values;
  ZAM::multi1d<ZAM::Complex> split_values;
};

struct FormFac_insertion_t {
  int gamma_index = 0;
  ZAM::multi1d<FormFac_momenta_t> momentum_records;
};

struct FormFac_insertions_t {
  int version_word = kFormFacVersionWord;
  ZAM::multi1d<FormFac_insertion_t> insertions;
};

void FormFac(FormFac_insertions_t& form, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
             const ZAM::LatticePropagator& forward, const ZAM::LatticePropagator& sequential,
             int gamma_insertion, const SftMom& phases, int t0);

void write(ZAM::BinaryWriter& bin, const FormFac_momenta_t& r);
void write(ZAM::BinaryWriter& bin, const FormFac_insertion_t& r);
void write(ZAM::BinaryWriter& bin, const FormFac_insertions_t& r);

void read(ZAM::BinaryReader& bin, FormFac_momenta_t& r, size_t& bytes_left);
void read(ZAM::BinaryReader& bin, FormFac_insertion_t& r, size_t& bytes_left);
void read(ZAM::BinaryReader& bin, FormFac_insertions_t& r, size_t& bytes_left);

void readFormFacFile(const std::string& name, FormFac_insertions_t& r);

int readFormFacInt(ZAM::BinaryReader& bin, size_t& bytes_left);
int readFormFacCount(ZAM::BinaryReader& bin, size_t& bytes_left, const char* record,
                     const char* what, size_t element_bytes);
size_t formFacFileBytes(const std::string& name);

}  // namespace Veltra

#endif
