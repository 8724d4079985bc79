// The static quark and the heavy-light-light baryons (see barQll_w.h).
#include "meas/hadron/barQll_w.h"

#include <vector>

#include "meas/smear/smearing_groups.h"
#include "zam.h"
#include "zam_init.h"
#include "zam_internal.h"

namespace Veltra {

namespace {

// The value of a colour-matrix field at one site. The constructor below moves it between nodes as
// raw bytes by sizeof, so it has to stay a flat, fixed-size value.
typedef ZAM::LatticeColorMatrix::Subtype_t SiteColorMatrix;

SiteColorMatrix unitColorMatrix() {
  SiteColorMatrix one(ZAM::zero);
  for (int c = 0; c < ZAM::Nc; ++c) one.elem().elem(c, c) = ZAM::RComplex<double>(1.0, 0.0);
  return one;
}

// Stores v at the site x on the node that holds it.
void storeAt(ZAM::LatticeColorMatrix& f, const int* x, const SiteColorMatrix& v) {
  // Every node calls this with the same x and v; the test is needed because the linear index
  // refers to the owner's own storage.
  if (ZAM::Layout::nodeNumberOf(x) == ZAM::Layout::nodeNumber())
    f.elem(ZAM::Layout::linearSiteIndexOf(x)) = v;
}

}  // namespace

StaticQuark::StaticQuark(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                         const ZAM::multi1d<int>& source_, int length_)
    : source(source_), length(length_) {
  // Runs before any coordinate is used, since source[3] and the site lookups below rely on a full
  // set of in-range coordinates.
  checkSite("StaticQuark", "source", source);
  const int extent = ZAM::Layout::lattSize()[3];
  if (length < 0 || length > extent)
    ZAM::fatal("StaticQuark: length ", length, " is outside 0..", extent);

  // The time links U_3(xs, t0) .. U_3(xs, length - 2) of the line, on
  // every node: each owner sends its links to the primary node, which
  // broadcasts them all.
  const int t0 = source[3];
  // One link fewer than the slices filled: t0 = 5 and length = 8 give 2 links, at times 5 and 6,
  // for slices 5, 6 and 7. A length of t0 + 1 or less gives 0, which also keeps a negative count
  // out of the size_t cast.
  const int steps = length - 1 - t0 > 0 ? length - 1 - t0 : 0;
  std::vector<SiteColorMatrix> links(static_cast<size_t>(steps));
  int x[4] = {source[0], source[1], source[2], t0};
  const int me = ZAM::Layout::nodeNumber();
  for (int k = 0; k < steps; ++k) {
    x[3] = t0 + k;
    const int owner = ZAM::Layout::nodeNumberOf(x);
    if (owner == me) links[k] = u[3].elem(ZAM::Layout::linearSiteIndexOf(x));
    // All nodes run this loop in the same order, so sender and receiver meet on the same k. Links
    // owned by node 0 are already in place there and need no message.
    if (owner != 0) ZAM::Internal::route(&links[k], owner, 0, sizeof(SiteColorMatrix));
  }
  // Replaces the partly filled array on the other nodes with node 0's complete one, so that each
  // node can form the same product.
  if (steps > 0) ZAM::Internal::broadcast(links.data(), links.size() * sizeof(SiteColorMatrix));

  // The running product along the line, its adjoint stored slice by slice.
  Q = ZAM::zero;
  SiteColorMatrix product = unitColorMatrix();
  x[3] = t0;
  storeAt(Q, x, product);
  for (int k = 0; k < steps; ++k) {
    // Colour matrices do not commute, so each later link must go on the right. The product itself
    // stays unadjointed to allow this; only the stored copy is adjointed, e.g. slice t0 + 2 gets
    // (U(t0) U(t0 + 1))^+.
    product = product * links[k];
    x[3] = t0 + k + 1;
    storeAt(Q, x, adj(product));
  }
}

void HeavyQuarkProp(ZAM::LatticeColorMatrix& Q, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                    const ZAM::multi1d<int>& source, int length) {
  Q = StaticQuark(u, source, length).Q;
}

void requireStaticTime(const std::string& who, const SftMom& phases) {
  if (phases.decayDir() != 3)
    ZAM::fatal(who, ": the static quark runs along direction 3; the momentum set's decay "
                    "direction is ",
               phases.decayDir());
  // fromSource reads phases[0] without a check of its own.
  if (phases.numMomenta() < 1) ZAM::fatal(who, ": the momentum set holds no momentum");
}

void requireStaticTime(const std::string& who, const SftMom& phases, const StaticQuark& quark) {
  requireStaticTime(who, phases);
  if (quark.length != phases.numTimeSlices())
    ZAM::fatal(who, ": the static quark spans ", quark.length, " time slices; the momentum set has ",
               phases.numTimeSlices());
}

ZAM::multi2d<ZAM::Complex> fromSource(const SftMom& phases, const ZAM::LatticeComplex& K, int t0) {
  // Only the first momentum is written: sum that one alone.
  const ZAM::multi1d<ZAM::Complex> sums = ZAM::sumMulti(phases[0] * K, phases.timeSliceSet());
  const int Lt = phases.numTimeSlices();
  ZAM::multi2d<ZAM::Complex> out(1, Lt);
  // Rotates the slices so that the source comes first: with Lt = 8 and t0 = 5, slice 5 goes to
  // entry 0, slice 7 to 2 and slice 0 to 3. Adding Lt keeps the left side of % from going
  // negative.
  for (int t = 0; t < Lt; ++t) out(0, (t - t0 + Lt) % Lt) = sums[t];
  return out;
}

void writeFirstMomentum(ZAM::XMLWriter& xml, const std::string& name,
                        const ZAM::multi2d<ZAM::Complex>& c) {
  ZAM::multi1d<ZAM::Complex> row(c.size1());
  for (int k = 0; k < row.size(); ++k) row[k] = c(0, k);
  ZAM::write(xml, name, row);
}

void Qll(const StaticQuark& quark, const ZAM::LatticePropagator& S1,
         const ZAM::LatticePropagator& S2, const SftMom& phases, ZAM::XMLWriter& xml,
         const std::string& name) {
  requireStaticTime("Qll", phases, quark);
  struct Baryon {
    const char* name;
    int gamma;
  };
  const Baryon baryons[] = {{"LambdaQ", 5}, {"SigmaQx", 11}, {"SigmaQy", 8}, {"SigmaQz", 14}};

  ZAM::multi2d<ZAM::Complex> out[4];
  for (int b = 0; b < 4; ++b) {
    const ZAM::LatticePropagator T = ZAM::quarkContract13(S1 * ZAM::Gamma(baryons[b].gamma),
                                                          ZAM::Gamma(baryons[b].gamma) * S2);
    // Q vanishes off the time line, so each slice sum receives at most one non-zero site. Slices
    // before t0 give zero, and these become the last t0 entries of the row after fromSource.
    const ZAM::LatticeComplex K = traceColor(quark.Q * traceSpin(T));
    out[b] = fromSource(phases, K, quark.t0());
  }

  ZAM::push(xml, name);
  for (int b = 0; b < 4; ++b) writeFirstMomentum(xml, baryons[b].name, out[b]);
  ZAM::pop(xml);
}

void Qll(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const ZAM::LatticePropagator& S1,
         const ZAM::LatticePropagator& S2, const ZAM::multi1d<int>& source, const SftMom& phases,
         ZAM::XMLWriter& xml, const std::string& name) {
  // Must precede the construction: the slice count passed as length is an extent along direction 3
  // only if the set decays along it.
  requireStaticTime("Qll", phases);
  Qll(StaticQuark(u, source, phases.numTimeSlices()), S1, S2, phases, xml, name);
}

void Qll(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const ZAM::LatticePropagator& S,
         const ZAM::multi1d<int>& source, const SftMom& phases, ZAM::XMLWriter& xml,
         const std::string& name) {
  Qll(u, S, S, source, phases, xml, name);
}

}  // namespace Veltra
