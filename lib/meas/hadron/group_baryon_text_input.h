// The text description of a set of group baryon operators: the lists of
// operators, their conjugates and their elemental three-quark terms, read
// from the file p.input_file_name.
//
//  ReadTextInput(p, ops, conj_ops, qqq, conj_qqq)  collective (the primary
//      node reads, every node gets the values). The file holds, as
//      white-space separated tokens: the four lattice extents; A and A
//      conjugate orderings of three quark positions; B and B orderings; the
//      dilution counts of quarks 0, 1, 2; K and K pairs (an integer that is
//      skipped, the operator's name); D and D elemental records (a skipped
//      integer, the spins 1..4 of quarks 0, 1, 2, their displacement codes
//      -3..3, the length L, N and N triples of operator index 0..K-1 and
//      the real and imaginary coefficient); then for quark m = 0, 1, 2 as
//      many solution file names as its dilution count. It replaces the
//      four lists and completes p (latt_size, num_mom 1, mom2_max 0, the
//      counts, orderings, dilution_extents with one row per conjugate
//      ordering, operator_names, the solution file names). Every operator
//      table is zero with marker 1; every term gets a copy of p (without
//      the file names), the gauge field of p, its selections and
//      coefficients, op_ptrs into ops (conj_qqq: into conj_ops, with the
//      coefficient conj(c), negated when an odd number of its quarks have
//      spin 2 or 3). The lists must not be resized while the terms live.
//      Every token is checked as it is read: a token that does not read,
//      a count below its least value (A and the dilution counts 1, the
//      extents 1, the others 0) or above 1000000, an ordering entry
//      outside 0..2, a spin outside 1..4, a code outside -3..3, a negative
//      length or an operator index outside 0..K-1 ends the job with
//      "ReadTextInput: FILE: " and the item with its value and range.
//      Prints "Reading input from text file : FILE" and, at the end,
//      "Reading input from text file DONE ".
//  DilSwap(ordering, a, b, c, index)  entry index of (a, b, c) permuted by
//      the ordering: 0 (a,b,c), 1 (c,b,a), 2 (a,c,b), 3 (b,a,c), 4 (b,c,a),
//      5 (c,a,b). Another ordering, or an index outside 0..2, ends the job
//      from the calling node with "say what? " and the five numbers.
#ifndef VELTRA_GROUP_BARYON_TEXT_INPUT_H
#define VELTRA_GROUP_BARYON_TEXT_INPUT_H

#include "meas/hadron/group_baryon_operator.h"
#include "zam_multi.h"

namespace Veltra {
namespace GroupBaryonOperatorEnv {

void ReadTextInput(Params& p, ZAM::multi1d<GroupBaryonOp>& ops,
                   ZAM::multi1d<GroupBaryonOp>& conj_ops, ZAM::multi1d<GroupBaryonQQQ>& qqq,
                   ZAM::multi1d<GroupBaryonQQQ>& conj_qqq);

int DilSwap(int ordering, int a, int b, int c, int index);

}  // namespace GroupBaryonOperatorEnv
}  // namespace Veltra

#endif
