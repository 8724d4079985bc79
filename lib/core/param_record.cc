// The checks and guards of declared parameter records (see param_record.h).
#include "core/param_record.h"

#include <cmath>

#include "core/caught_error.h"
#include "zam_layout.h"
#include "zam_params.h"

namespace Veltra {

namespace {

// The innermost reading context; reading is collective and single-threaded.
const ReadingContext* innermost = nullptr;

}  // namespace

// The initializer saves the enclosing scope before the body replaces it, so live scopes form a
// chain through outer_. Scopes must end in reverse order of their creation, or innermost would
// point at a dead one.
ReadingContext::ReadingContext(std::string what) : what_(std::move(what)), outer_(innermost) {
  innermost = this;
}

ReadingContext::~ReadingContext() { innermost = outer_; }

std::string withReadingContext(std::string text) {
  if (innermost == nullptr) return text;
  // The context goes before the trailing line ends: inside the scope "file a", "bad tag\n" becomes
  // "bad tag (file a)\n".
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  text.insert(end, " (" + innermost->what_ + ")");
  return text;
}

ReadGuard endOnText(const std::string& prefix, const std::string& suffix) {
  // Both texts are captured by value because the guard is stored in a layout and outlives this
  // call. Only a std::string is caught, which includes the refusals textCheck throws; exceptions
  // of other types pass through.
  return [prefix, suffix](const std::function<void()>& read) {
    try {
      read();
    } catch (const std::string& e) {
      fatalCaughtInContext(prefix, e, suffix);
    }
  };
}

namespace record_detail {

double asDouble(const ZAM::Real& v) { return v.elem().elem().elem().elem(); }

double magnitude(const ZAM::Real& v) { return magnitude(asDouble(v)); }

double magnitude(const ZAM::Complex& v) {
  // hypot does not overflow in the squares of large parts. A NaN result fails the <= comparison of
  // magnitudeAtMost and is refused.
  return std::hypot(v.elem().elem().elem().real(), v.elem().elem().elem().imag());
}

std::string siteRefusal(const std::string& record, const std::string& tag,
                        const ZAM::multi1d<int>& coords) {
  // The size comes first because the loop below indexes Nd entries without a further check.
  if (coords.size() != ZAM::Nd)
    return invalid(record, "size for " + tag, std::to_string(ZAM::Nd), coords.size());
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  // The first bad coordinate is the one reported: with an extent of 16, the value 16 is refused as
  // not between 0 and 15.
  for (int mu = 0; mu < ZAM::Nd; ++mu)
    if (coords[mu] < 0 || coords[mu] >= L[mu])
      return invalid(record, "value for " + tag + "[" + std::to_string(mu) + "]",
                     "between 0 and " + std::to_string(L[mu] - 1), coords[mu]);
  return std::string();
}

}  // namespace record_detail

namespace checks {

Check<int> inRange(int lo, int hi) {
  return [lo, hi](const std::string& record, const std::string& tag, const int& v) {
    if (v >= lo && v <= hi) return std::string();
    return record_detail::invalid(record, "value for " + tag,
                                  "between " + std::to_string(lo) + " and " + std::to_string(hi),
                                  v);
  };
}

Check<int> direction() { return inRange(0, ZAM::Nd - 1); }

Check<int> atLeast(int n) {
  return [n](const std::string& record, const std::string& tag, const int& v) {
    if (v >= n) return std::string();
    return record_detail::invalid(record, "value for " + tag, "at least " + std::to_string(n), v);
  };
}

Check<int> atMost(int n) {
  return [n](const std::string& record, const std::string& tag, const int& v) {
    if (v <= n) return std::string();
    return record_detail::invalid(record, "value for " + tag, "at most " + std::to_string(n), v);
  };
}

Check<ZAM::multi1d<int>> site() { return record_detail::siteRefusal; }

Check<ZAM::multi1d<int>> lattice() {
  return [](const std::string& record, const std::string& tag, const ZAM::multi1d<int>& nrow) {
    // The extents are read when the check runs, not when the layout is declared.
    const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
    if (nrow.size() != L.size())
      return record_detail::invalid(record, "size for " + tag, std::to_string(L.size()),
                                    nrow.size());
    bool same = true;
    // The order of the extents counts: 16 16 16 32 does not match 32 16 16 16.
    for (int mu = 0; same && mu < L.size(); ++mu) same = nrow[mu] == L[mu];
    if (same) return std::string();
    const auto text = [](const ZAM::multi1d<int>& a) {
      std::string t;
      for (int mu = 0; mu < a.size(); ++mu) t += (mu ? " " : "") + std::to_string(a[mu]);
      return t;
    };
    return record_detail::invalid(record, "value for " + tag, "the lattice extents " + text(L),
                                  text(nrow));
  };
}

Check<int> notAbove(const std::string& bound_tag, int bound) {
  // The bound is fixed when the check is made. A bound read from the same record is known only
  // after reading, so such a check has to be built then, for example in finally() through require.
  return [bound_tag, bound](const std::string& record, const std::string& tag, const int& v) {
    if (v <= bound) return std::string();
    return record_detail::invalid(record, "value for " + tag,
                                  "at most " + bound_tag + " = " + std::to_string(bound), v);
  };
}

Check<std::string> objectId() {
  return [](const std::string& record, const std::string& tag, const std::string& id) {
    if (!id.empty()) return std::string();
    // The quotes are printed literally, so that the message does not end in a blank.
    return record_detail::invalid(record, "value for " + tag, "a non-empty object id", "\"\"");
  };
}

Check<ZAM::Real> smearingWeight() {
  // magnitudeAtMost takes a function as its bound, so the constant is wrapped in one.
  return magnitudeAtMost<ZAM::Real>([] { return kLargestSmearingWeight; });
}

void enforce(const std::string& refusal) {
  if (!refusal.empty()) ZAM::fatal(refusal);
}

}  // namespace checks

}  // namespace Veltra
