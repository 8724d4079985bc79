// The clover term of the clover and SLIC operators on packed per-site
// blocks (see clover_term_base_w.h for the interface and its forces).
//
// In the chiral basis (gamma_5 = diag(1, 1, -1, -1)) A(x) is block
// diagonal: block 0 acts on spins 0 and 1, block 1 on spins 2 and 3, each
// a hermitian 6 x 6 matrix with row index k = 3 s + colour (s the spin
// within the block).
//
// PrimitiveClovTriang  one site's two blocks: diag[b][k] the real diagonal,
//     offd[b][i (i - 1) / 2 + j] (re, im) the element (i, j), i > j; the
//     upper triangle is their conjugate. Plain data, 576 bytes.
//  write(xml, path, t) / xml << t  the group PrimClovTriang holding Diag
//     (12 elem, block 0 then block 1, columns 0..5, attributes block and
//     col, the value as text) and Offd (30 elem, columns 0..14, attributes
//     block and col, children re and im). read(xml, path, t) ends the job
//     with "clover reader not implemented" (on the node that calls it).
//
// ZAMCloverTerm
//  create(fs, p)  collective: copies the state's links and takes its BC
//     (an empty BC ends the job with "ZAMCloverTerm: error: fbc is null");
//     keeps p with the clover coefficients rescaled, clovCoeffR by ff / 2
//     (ff = 1 / xi_0 when anisotropic, else 1) and clovCoeffT by 1 / 2;
//     fills every site's blocks from the field strength of the links with
//     diagMass = 1 + 3 nu / xi_0 + Mass (4 + Mass when isotropic); clears
//     the Cholesky flags. Anisotropic parameters with xi_0 = 0 end the job
//     with "ZAMCloverTerm: anisotropic clover term with xi_0 = 0".
//  getCloverCoeff(mu, nu)  the stored clovCoeffT when anisotropic and mu or
//     nu is t_dir, the stored clovCoeffR otherwise.
//  apply(chi, psi, isign, cb)  chi = A psi on rb[cb] (isign ignored), then
//     the BC's modifyF on rb[cb]; other sites of chi keep their values (but
//     for what the BC does to them: the Schroedinger-functional kinds zero
//     their boundary sites on both checkerboards). The site loop is the one
//     cloverSetPath chose. Node-local.
//  applyAdd(chi, psi, acc, scale, cb)  chi = A psi + scale acc on rb[cb] in
//     one pass, then the BC's modifyF on rb[cb]; acc may be chi itself.
//     For a BC whose modifyF masks sites (every kind here) it equals apply
//     followed by chi += scale acc on rb[cb] (and the BC again).
//  bcLeavesFermions()  whether the BC's modifyF leaves fermion fields
//     alone (a LinkOnlyFermBC), so that the site loop's output is the
//     application's.
//  applyAddInBlocks(chi, psi, acc, scale, cb, step, blockSites)  the words
//     of applyAdd(*chi, psi, acc, scale, cb), produced block by block of
//     blockSites sites of rb[cb] in site order (the last block may be
//     shorter); after each block step(begin, end, out) gets its output
//     while it is still in cache (out the 24 doubles a site of the sites
//     begin .. end - 1). With chi null the output goes to a buffer of one
//     block only (the caller wants only what step makes of it); acc is then
//     read, never written. Ends the job with "ZAMCloverTerm:
//     applyAddInBlocks needs a boundary condition that leaves fermion
//     fields alone" unless bcLeavesFermions(), and with "ZAMCloverTerm:
//     applyAddInBlocks: blocks of N sites, not 1 .. 128" for a blockSites
//     outside 1 .. kBlockSites.
//  choles(cb)  collective: sets the per-site log determinant to 0 on every
//     site, then replaces on each site of rb[cb] both blocks by their
//     inverses through a Cholesky factorisation K K^dag, the log
//     determinant there being the sum of the logarithms of the twelve
//     pivots; sets the flag of cb. A pivot that is not positive or not
//     finite (a block that is not positive definite, or holds a number
//     that is not finite) would feed not-a-number into every later use:
//     the job ends instead, with one line naming the first such site in
//     lexicographic order, "ZAMCloverTerm: the clover term at site
//     (x y z t) is not positive definite: Cholesky pivot i of block b is
//     d (n bad sites in all)" (or "... is not finite: ..."). The blocks of
//     rb[1 - cb] are untouched.
//  cholesDet(cb)  the global sum over rb[cb] of the per-site log
//     determinant (collective). Before choles(cb) it ends the job through
//     ZAM::fatal with the two lines "Error: YOu have not done the
//     Cholesky.on this operator on this subset" and "You sure you
//     shouldn't be asking invclov?".
//  triacntr(B, mat, cb)  B = 0 on every site, then on rb[cb] B_ab =
//     sum_s X_(s b),(s a) for mat 0 (the transpose of the spin trace) and
//     B = Tr_spin[Gamma(mat) X] for the plane products mat = 3, 5, 6, 9,
//     10, 12, X the stored blocks. mat outside 0..15 ends the job with
//     "triacntr: Gamma out of range: mat = M"; any other mat would leave
//     B zero as if it were a result: the job ends with "triacntr: BAD
//     DEFAULT CASE HIT: mat = M is not 0 or a plane product". Node-local.
//  getU(), getFermBC()  the copied links, the state's BC.
//  block(i)     the stored blocks of on-node site i.
//  Copies copy every member (the BC shared, the links, parameters, log
//     determinant, flags and blocks copied); the even-odd operators build
//     their inverse term from a copy.
//
// Site-loop choice (every node must make the same choice):
//  cloverBestPath()  the widest site loop this processor runs and this
//      build holds (WFM_PATH_AVX512, WFM_PATH_AVX2 or WFM_PATH_PORTABLE,
//      the paths of the Wilson kernel); the choice at start.
//  cloverPathAvailable(path), cloverGetPath()  as the Wilson kernel's.
//  cloverSetPath(path)  selects the loop of the following applications and
//      returns 0, or -1 (nothing changed) when it is not available.
#ifndef VELTRA_CLOVER_TERM_ZAM_W_H
#define VELTRA_CLOVER_TERM_ZAM_W_H

#include <string>

#include "actions/ferm/fermacts/clover_fermact_params_w.h"
#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/clover_term_base_w.h"
#include "core/handle.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

struct alignas(64) PrimitiveClovTriang {
  double diag[2][6];
  double offd[2][15][2];
};
static_assert(sizeof(PrimitiveClovTriang) == 576, "one site's blocks are 72 doubles");

// Own writer, not a declared record: every elem carries block and col
// attributes, which a record's entries do not write.
void write(ZAM::XMLWriter& xml, const std::string& path, const PrimitiveClovTriang& t);
ZAM::XMLWriter& operator<<(ZAM::XMLWriter& xml, const PrimitiveClovTriang& t);
[[noreturn]] void read(ZAM::XMLReader& xml, const std::string& path, PrimitiveClovTriang& t);

class ZAMCloverTerm : public CloverTermBase {
  typedef ZAM::LatticeFermion T;

 public:
  // Sites of one block of applyAddInBlocks: their output (24 kB) is still
  // in the second-level cache for the step that follows (blocks of 8 and
  // 32 sites measured a little slower).
  static constexpr int kBlockSites = 128;
  // What applyAddInBlocks hands the output of each block.
  class BlockStep {
   public:
    virtual ~BlockStep() {}
    virtual void operator()(int begin, int end, const double* out) = 0;
  };

  ZAMCloverTerm();
  ~ZAMCloverTerm() override {}

  void create(Handle<WilsonTypeFermState> fs, const CloverFermActParams& p);

  const WilsonTypeFermBC& getFermBC() const override { return *fbc; }
  void apply(T& chi, const T& psi, PlusMinus isign, int cb) const override;
  void applyAdd(T& chi, const T& psi, const T& acc, double scale, int cb) const;
  bool bcLeavesFermions() const { return leavesFermions; }
  void applyAddInBlocks(T* chi, const T& psi, const T& acc, double scale, int cb,
                        BlockStep& step, int blockSites = kBlockSites) const;

  void choles(int cb) override;
  double cholesDet(int cb) const override;
  void triacntr(ZAM::LatticeColorMatrix& B, int mat, int cb) const override;
  const LinkFields& getU() const override { return u; }
  ZAM::Real getCloverCoeff(int mu, int nu) const override;

  const PrimitiveClovTriang& block(int i) const { return blocks[i]; }

 private:
  void makeClov(const ZAM::multi1d<ZAM::LatticeColorMatrix>& f, double diagMass);
  void sweep(T& chi, const T& psi, const T* acc, double scale, int cb) const;

  Handle<WilsonTypeFermBC> fbc;
  bool leavesFermions = false;
  LinkFields u;
  CloverFermActParams param;
  ZAM::LatticeReal logDetSite;
  ZAM::multi1d<bool> cholesFlags;
  ZAM::multi1d<PrimitiveClovTriang> blocks;
};

int cloverBestPath();
int cloverPathAvailable(int path);
int cloverGetPath();
int cloverSetPath(int path);

}  // namespace Veltra

#endif
