// Parameter records declared once: the members of a record with their XML
// names, whether each is required, its default and its checks, in one
// declaration from which the record's reader, its writer and its error texts
// all come.
//
// Declaring a record R:
//   struct R {
//     int j_decay = 3;
//     ZAM::Real GFAccu;
//     static const RecordLayout<R>& layout();   // defined in the .cc
//   };
//   VELTRA_RECORD_IO(R)                          // read/write for R
//
//   const RecordLayout<R>& R::layout() {
//     static const RecordLayout<R> l = RecordLayout<R>("R")
//         .version(Versions{{1, 2}, 2}.whenAbsent(1).refusal("Input version "))
//         .member("GFAccu", &R::GFAccu)
//         .member("j_decay", &R::j_decay).check(checks::direction());
//     return l;
//   }
//
// Reading (readRecord(xml, path, r), readRecord<R>(xml, path), and the read that VELTRA_RECORD_IO declares) is
// collective: a reader on the group at `path`, then every entry in the order
// declared. Writing (writeRecord, write) opens the group `name` and writes
// the entries in the same order; the name "." writes them into the group
// open in the writer, with no element of the record's own. The XML of a
// record is therefore fixed by the order of its declaration.
//
// Entries
//  version(v)                  the integer `version`: required unless
//      v.whenAbsent gives the version an absent element means; one of
//      v.accepted, else the job ends with v.refusal_prefix, the number and
//      " unsupported." (code 1). Writers write v.written. Later entries may
//      be limited to versions with since()/until().
//  member(tag, &R::m)          required: a missing element is the reader's
//      std::string, which passes to the caller.
//  optional(tag, &R::m)        absent: m keeps the value it had (the
//      default of the record's constructor).
//  optional(tag, &R::m, value) absent: m = value.
//  optionalUnique(tag, &R::m, value)  read only when exactly one element
//      tag stands there; none or several: m = value (the rule of the
//      readers that take a repeated element for an absent one).
//  group(tag, &R::g, key)      a GroupXML_t kept as text, its factory key at
//      `key` (readXMLGroup); written back as the group's own XML.
//  optionalGroup(tag, &R::g, key, fallback)  the same, fallback() when
//      absent.
//  constant(tag, value)        written, never read (the factory key of the
//      kind that writes the record, a fixed solver type).
//  step(read, write)           a free-form entry for what a member cannot
//      say (a conversion between elements, an old form); either may be
//      null. read(xml, r, version), write(xml, r).
//  step(RecordStep<R>{read, write})  the same pair made by a function that
//      several records share (an entry of the same meaning in each).
//  finally(f)                  f(r) after every entry has been read: checks
//      that involve several members, derived values.
//  guard(g)                    no entry: g(read) runs the reading of every
//      entry declared after it and of finally (the version and the entries
//      before it are read outside); g calls read once, and may catch the
//      reader's text errors and end the job with the record's own words.
//  guardWhole(g)               the same for the whole read, the lookup of
//      the record's group included (a text printed before it, the words of
//      a record whose every reading failure is its own).
//  endOnText(prefix, suffix)   the guard that ends the job (ZAM::fatal,
//      code 1) on a text error with prefix, the text and suffix; the
//      output's Failure element holds the text as its cause too.
// Modifiers of the entry declared last
//  check(c)        the value read must pass c, else the job ends (code 1)
//                  with c's message for the record, the tag and the value;
//                  a check may be given several times.
//  textCheck(c)    the same, but the refusal is thrown as a std::string,
//                  the reader's own kind of failure, which passes to the
//                  caller (for records whose callers word the reader's
//                  texts themselves).
//  since(v), until(v)  read only when the version read is at least (at
//                  most) v; written always, unless writeIf says otherwise.
//  readIf(pred)    read only when pred(r) holds for what was read before
//                  it; written always, unless writeIf says otherwise.
//  inside(group)   read from the element `group` below the record's own
//                  (a copy a header keeps inside one of its groups);
//                  written at the record's own level.
//  writtenAs<M>(f) written as f(value) (a text made safe for XML); read
//                  as declared. Given before writeIf.
//  writeIf(pred)   written only when pred(r).
//  readOnly()      never written.
// Member types: anything with a read(XMLReader&, path, T&) and
// write(XMLWriter&, name, const T&) found by name lookup (numbers, strings,
// Real, multi1d arrays, enumerations, other declared records).
//
// Checks (namespace checks), each a function of the record's name, the tag
// and the value giving the message of a refusal or "" to accept:
//  direction()       0..Nd-1;   atLeast(n), atMost(n), inRange(lo, hi)
//                    numbers;
//  finite()          a finite real;
//  magnitudeAtMost<M>(bound)  a real or complex whose magnitude (modulus)
//                    is at most bound() (evaluated at each check, so that
//                    a bound may come from the lattice), with a relative
//                    slack of 1e-12 for rounding; NaN is refused;
//  each<E>(c)        every entry of a multi1d<E> passes c, the entry k
//                    named TAG[k];
//  smearingWeight()  a weight of a link smearing (APE, HYP, stout factors,
//                    a stout state's rho): magnitudeAtMost of
//                    kLargestSmearingWeight, 1e6. Weights in use are of
//                    order 1; a huge finite one would overflow in the
//                    products of the projection or the exponential;
//  size<E>(n)        a multi1d<E> (E int unless given) of n entries;
//  sizeAtLeast<E>(n) the same with at least n entries;
//  site()            Nd coordinates, each inside the lattice;
//  tolerance<M>()    a tolerance or factor of a stopping test: a finite
//                    number at least 0 (NaN and both infinities refused);
//  lattice()         the lattice's Nd extents, in order (an nrow that a
//                    record carries beside the run's own lattice);
//  notAbove(bound_tag, bound)  at most bound, the value of the element
//                    bound_tag of the same record (a minimum count against
//                    its maximum), the message naming both;
//  objectId()        the id of a named object: not empty (an empty id names
//                    no object that a later entry could ask for);
//  refuse(pred, message)  a check of one's own: pred(value) true refuses.
//  enforce(refusal)  ends the job (code 1) with the refusal a check gave,
//      when it is not empty: for checks made outside an entry (in
//      finally(), or on values that several elements make).
// The messages have the one form of the parameter checks:
//   "RECORD: Invalid value for TAG. Should be between 0 and 3  but is 7".
// require(c, record, tag, value)  the same check where a value is taken
//   outside a record's reading (an object's constructor): a refusal ends
//   the job with c's message (ZAM::fatal, code 1).
//
// Reading context: what is being read, named in the lines that end a read.
//  ReadingContext scope(what)  while scope lives, the version refusals of
//      declared records and the text errors that endOnText ends name what
//      is read: " (WHAT)" follows their text, as in "Input parameter
//      version 6 unsupported. (measurement HADRON_SPECTRUM)". The
//      measurement skeleton opens one for every entry it reads. Scopes
//      nest; the innermost names. Outside every scope the lines are as
//      they were.
//  withReadingContext(text)  text with " (WHAT)" of the innermost scope
//      before its trailing line ends; text itself outside every scope.
//  fatalInContext(parts...)  ZAM::fatal (collective, code 1) of the parts'
//      text with the reading context: the refusals of a file reader inside
//      its scope ReadingContext("file " + path) end " (file PATH)".
#ifndef VELTRA_PARAM_RECORD_H
#define VELTRA_PARAM_RECORD_H

#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/xml_group_reader.h"
#include "zam_init.h"
#include "zam_multi.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"
#include "zam_xmlio.h"

namespace Veltra {

template <class R>
class RecordLayout;

// Whether R declares a layout.
template <class R, class = void>
struct HasRecordLayout : std::false_type {};
template <class R>
struct HasRecordLayout<R, std::void_t<decltype(R::layout())>> : std::true_type {};

template <class R>
void readRecord(ZAM::XMLReader& xml, const std::string& path, R& r) {
  R::layout().read(xml, path, r);
}

// A new record read from the group at path.
template <class R>
R readRecord(ZAM::XMLReader& xml, const std::string& path) {
  R r;
  readRecord(xml, path, r);
  return r;
}

template <class R>
void writeRecord(ZAM::XMLWriter& xml, const std::string& name, const R& r) {
  R::layout().write(xml, name, r);
}

// The version rule of a record.
struct Versions {
  std::vector<int> accepted;
  int written = 0;
  int absent = 0;  // the version an absent element means; 0: required
  std::string refusal_prefix = "parameter version ";

  Versions(std::initializer_list<int> ok, int write) : accepted(ok), written(write) {}
  Versions& whenAbsent(int v) {
    absent = v;
    return *this;
  }
  Versions& refusal(const std::string& prefix) {
    refusal_prefix = prefix;
    return *this;
  }
};

class ReadingContext {
 public:
  explicit ReadingContext(std::string what);
  ~ReadingContext();
  ReadingContext(const ReadingContext&) = delete;
  ReadingContext& operator=(const ReadingContext&) = delete;

 private:
  friend std::string withReadingContext(std::string text);
  std::string what_;
  const ReadingContext* outer_;
};

std::string withReadingContext(std::string text);

template <class... Parts>
[[noreturn]] void fatalInContext(const Parts&... parts) {
  ZAM::fatal(withReadingContext(ZAM::fatal_detail::text(parts...)));
}

// A guard of the reading: runs read() once (see guard, guardWhole).
using ReadGuard = std::function<void(const std::function<void()>& read)>;

ReadGuard endOnText(const std::string& prefix, const std::string& suffix = std::string());

namespace record_detail {

using ZAM::read;
using ZAM::write;

// One value of a member: a declared record, or whatever read/write name
// lookup finds for the type.
template <class M>
void readValue(ZAM::XMLReader& xml, const std::string& tag, M& m) {
  if constexpr (HasRecordLayout<M>::value)
    readRecord(xml, tag, m);
  else
    read(xml, tag, m);
}

template <class M>
void writeValue(ZAM::XMLWriter& xml, const std::string& tag, const M& m) {
  if constexpr (HasRecordLayout<M>::value)
    writeRecord(xml, tag, m);
  else
    write(xml, tag, m);
}

// The text of a refusal, "" when the value passes.
template <class M>
using Check = std::function<std::string(const std::string& record, const std::string& tag,
                                        const M& value)>;

// "RECORD: Invalid WHAT. Should be SHOULD  but is IS"
template <class V>
std::string invalid(const std::string& record, const std::string& what,
                    const std::string& should, const V& is) {
  return ZAM::fatal_detail::text(record, ": Invalid ", what, ". Should be ", should, "  but is ",
                                 is);
}

double asDouble(const ZAM::Real& v);
double magnitude(const ZAM::Real& v);
double magnitude(const ZAM::Complex& v);
inline double magnitude(double v) { return v < 0 ? -v : v; }
inline double asDouble(double v) { return v; }
inline double asDouble(float v) { return v; }
inline double asDouble(int v) { return v; }

std::string siteRefusal(const std::string& record, const std::string& tag,
                        const ZAM::multi1d<int>& coords);

}  // namespace record_detail

namespace checks {

template <class M>
using Check = record_detail::Check<M>;

Check<int> direction();
Check<int> atLeast(int n);
Check<int> atMost(int n);
Check<int> inRange(int lo, int hi);
Check<ZAM::multi1d<int>> site();
Check<ZAM::multi1d<int>> lattice();
Check<int> notAbove(const std::string& bound_tag, int bound);
Check<std::string> objectId();

template <class E = int>
Check<ZAM::multi1d<E>> size(int n) {
  return [n](const std::string& record, const std::string& tag, const ZAM::multi1d<E>& v) {
    if (v.size() == n) return std::string();
    return record_detail::invalid(record, "size for " + tag, std::to_string(n), v.size());
  };
}

template <class E = int>
Check<ZAM::multi1d<E>> sizeAtLeast(int n) {
  return [n](const std::string& record, const std::string& tag, const ZAM::multi1d<E>& v) {
    if (v.size() >= n) return std::string();
    return record_detail::invalid(record, "size for " + tag, "at least " + std::to_string(n),
                                  v.size());
  };
}

void enforce(const std::string& refusal);

template <class M>
void require(const Check<M>& c, const std::string& record, const std::string& tag,
             const M& value) {
  enforce(c(record, tag, value));
}

template <class M>
Check<M> finite() {
  return [](const std::string& record, const std::string& tag, const M& v) -> std::string {
    const double d = record_detail::asDouble(v);
    if (d - d == 0) return std::string();  // false for NaN and both infinities
    return record_detail::invalid(record, "value for " + tag, "a finite number", d);
  };
}

template <class M>
Check<M> tolerance() {
  return [](const std::string& record, const std::string& tag, const M& v) -> std::string {
    const double d = record_detail::asDouble(v);
    if (d >= 0 && d - d == 0) return std::string();  // false for NaN and both infinities
    return record_detail::invalid(record, "value for " + tag, "a finite number at least 0", d);
  };
}

template <class M>
Check<M> magnitudeAtMost(std::function<double()> bound) {
  return [bound](const std::string& record, const std::string& tag, const M& v) -> std::string {
    const double b = bound();
    if (record_detail::magnitude(v) <= b * (1 + 1e-12)) return std::string();
    return record_detail::invalid(
        record, "value for " + tag,
        ZAM::fatal_detail::text("a finite number of magnitude at most ", b), v);
  };
}

// Far above the weights of order 1 that smearings use, and small enough
// that the third powers of staple sums built with it (the determinant the
// stout exponential takes, the products of the SU(3) projection) stay far
// from overflow.
constexpr double kLargestSmearingWeight = 1e6;
Check<ZAM::Real> smearingWeight();

template <class E>
Check<ZAM::multi1d<E>> each(Check<E> c) {
  return [c](const std::string& record, const std::string& tag,
             const ZAM::multi1d<E>& v) -> std::string {
    for (int k = 0; k < v.size(); ++k) {
      std::string refusal = c(record, tag + "[" + std::to_string(k) + "]", v[k]);
      if (!refusal.empty()) return refusal;
    }
    return std::string();
  };
}

// refuses where refused(value) is true, with message(record, tag, value).
template <class M, class Refused, class Message>
Check<M> refuse(Refused refused, Message message) {
  return [refused, message](const std::string& record, const std::string& tag,
                            const M& v) -> std::string {
    return refused(v) ? std::string(message(record, tag, v)) : std::string();
  };
}

}  // namespace checks

// A free-form entry of R as a value: what step(read, write) declares.
template <class R>
struct RecordStep {
  std::function<void(ZAM::XMLReader& xml, R& r, int version)> read;
  std::function<void(ZAM::XMLWriter& xml, const R& r)> write;
};

template <class R>
class RecordLayout {
 public:
  using ReadStep = decltype(RecordStep<R>::read);
  using WriteStep = decltype(RecordStep<R>::write);

  explicit RecordLayout(std::string record) : record_(std::move(record)) {}

  const std::string& recordName() const { return record_; }

  RecordLayout& version(const Versions& v) {
    versions_ = v;
    Entry e;
    e.tag = "version";
    e.is_version = true;
    e.write = [w = v.written](ZAM::XMLWriter& xml, const R&) { ZAM::write(xml, "version", w); };
    entries_.push_back(std::move(e));
    return *this;
  }

  template <class M>
  RecordLayout& member(const char* tag, M R::*m) {
    return add<M>(tag, m, [tag, m](ZAM::XMLReader& xml, R& r) {
      record_detail::readValue(xml, tag, r.*m);
    });
  }

  template <class M>
  RecordLayout& optional(const char* tag, M R::*m) {
    return add<M>(tag, m, [tag, m](ZAM::XMLReader& xml, R& r) {
      if (xml.count(tag) > 0) record_detail::readValue(xml, tag, r.*m);
    });
  }

  template <class M, class D>
  RecordLayout& optional(const char* tag, M R::*m, D fallback) {
    return add<M>(tag, m, [tag, m, fallback](ZAM::XMLReader& xml, R& r) {
      if (xml.count(tag) > 0)
        record_detail::readValue(xml, tag, r.*m);
      else
        r.*m = M(fallback);
    });
  }

  template <class M, class D>
  RecordLayout& optionalUnique(const char* tag, M R::*m, D fallback) {
    return add<M>(tag, m, [tag, m, fallback](ZAM::XMLReader& xml, R& r) {
      if (xml.count(tag) == 1)
        record_detail::readValue(xml, tag, r.*m);
      else
        r.*m = M(fallback);
    });
  }

  RecordLayout& group(const char* tag, GroupXML_t R::*m, const char* key) {
    Entry e;
    e.tag = tag;
    e.read = [tag, m, key](ZAM::XMLReader& xml, R& r, int) { r.*m = readXMLGroup(xml, tag, key); };
    e.write = [m](ZAM::XMLWriter& xml, const R& r) { writeGroupText(xml, r.*m); };
    entries_.push_back(std::move(e));
    return *this;
  }

  template <class Fallback>
  RecordLayout& optionalGroup(const char* tag, GroupXML_t R::*m, const char* key,
                              Fallback fallback) {
    Entry e;
    e.tag = tag;
    e.read = [tag, m, key, fallback](ZAM::XMLReader& xml, R& r, int) {
      r.*m = xml.count(tag) > 0 ? readXMLGroup(xml, tag, key) : GroupXML_t(fallback());
    };
    e.write = [m](ZAM::XMLWriter& xml, const R& r) { writeGroupText(xml, r.*m); };
    entries_.push_back(std::move(e));
    return *this;
  }

  template <class V>
  RecordLayout& constant(const char* tag, V value) {
    Entry e;
    e.tag = tag;
    e.write = [tag, value](ZAM::XMLWriter& xml, const R&) {
      record_detail::writeValue(xml, tag, value);
    };
    entries_.push_back(std::move(e));
    return *this;
  }

  RecordLayout& step(ReadStep read, WriteStep write) {
    Entry e;
    e.read = std::move(read);
    e.write = std::move(write);
    entries_.push_back(std::move(e));
    return *this;
  }

  RecordLayout& step(const RecordStep<R>& s) { return step(s.read, s.write); }

  RecordLayout& finally(std::function<void(R&)> f) {
    finally_.push_back(std::move(f));
    return *this;
  }

  RecordLayout& guard(ReadGuard g) {
    if (guard_) ZAM::fatal("RecordLayout ", record_, ": a second guard");
    guard_ = std::move(g);
    guard_from_ = entries_.size();
    return *this;
  }

  RecordLayout& guardWhole(ReadGuard g) {
    whole_guard_ = std::move(g);
    return *this;
  }

  template <class M>
  RecordLayout& check(record_detail::Check<M> c) {
    return addCheck(std::move(c), [](const std::string& refusal) { checks::enforce(refusal); });
  }

  template <class M>
  RecordLayout& textCheck(record_detail::Check<M> c) {
    return addCheck(std::move(c), [](const std::string& refusal) { throw refusal; });
  }

  RecordLayout& since(int version) {
    last().since = version;
    return *this;
  }
  RecordLayout& until(int version) {
    last().until = version;
    return *this;
  }
  RecordLayout& readIf(std::function<bool(const R&)> pred) {
    last().read_if = std::move(pred);
    return *this;
  }

  RecordLayout& inside(const std::string& group) {
    Entry& e = last();
    auto previous = std::move(e.read);
    e.read = [previous, group](ZAM::XMLReader& xml, R& r, int v) {
      ZAM::XMLReader below(xml, group);
      previous(below, r, v);
    };
    return *this;
  }

  template <class M, class F>
  RecordLayout& writtenAs(F f) {
    Entry& e = last();
    memberOf<M>(e, "writtenAs");
    e.write = [f, tag = e.tag, value = e.value_of](ZAM::XMLWriter& xml, const R& r) {
      record_detail::writeValue(xml, tag, f(*static_cast<const M*>(value(r))));
    };
    return *this;
  }

  RecordLayout& writeIf(std::function<bool(const R&)> pred) {
    Entry& e = last();
    auto w = std::move(e.write);
    e.write = [w, pred](ZAM::XMLWriter& xml, const R& r) {
      if (pred(r)) w(xml, r);
    };
    return *this;
  }
  RecordLayout& readOnly() {
    last().write = nullptr;
    return *this;
  }

  // Collective: r from the group at path.
  void read(ZAM::XMLReader& xml, const std::string& path, R& r) const {
    const auto whole = [&] {
      ZAM::XMLReader top(xml, path);
      readEntries(top, r);
    };
    if (whole_guard_)
      whole_guard_(whole);
    else
      whole();
  }

  // r from the entries below the reader's own context.
  void readEntries(ZAM::XMLReader& top, R& r) const {
    int version = 0;
    const size_t guarded = guard_ ? guard_from_ : entries_.size();
    for (size_t i = 0; i < guarded; ++i) readEntry(entries_[i], top, r, version);
    const auto rest = [&] {
      for (size_t i = guarded; i < entries_.size(); ++i) readEntry(entries_[i], top, r, version);
      for (const auto& f : finally_) f(r);
    };
    if (guard_)
      guard_(rest);
    else
      rest();
  }

  // The group `name` holding r's entries; "." the group open in xml.
  void write(ZAM::XMLWriter& xml, const std::string& name, const R& r) const {
    if (name == ".") {
      writeEntries(xml, r);
      return;
    }
    ZAM::push(xml, name);
    writeEntries(xml, r);
    ZAM::pop(xml);
  }

  // r's entries into the group open in xml.
  void writeEntries(ZAM::XMLWriter& xml, const R& r) const {
    for (const Entry& e : entries_)
      if (e.write) e.write(xml, r);
  }

 private:
  struct Entry {
    std::string tag;
    bool is_version = false;
    int since = 0;
    int until = 0;
    std::function<bool(const R&)> read_if;
    ReadStep read;
    WriteStep write;
    // The address and type of the member an entry reads, for its checks.
    std::function<const void*(const R&)> value_of;
    const std::type_info* type = nullptr;
  };

  template <class M, class Read>
  RecordLayout& add(const char* tag, M R::*m, Read read) {
    Entry e;
    e.tag = tag;
    e.read = [read](ZAM::XMLReader& xml, R& r, int) { read(xml, r); };
    e.write = [tag, m](ZAM::XMLWriter& xml, const R& r) {
      record_detail::writeValue(xml, tag, r.*m);
    };
    e.value_of = [m](const R& r) -> const void* { return &(r.*m); };
    e.type = &typeid(M);
    entries_.push_back(std::move(e));
    return *this;
  }

  Entry& last() {
    if (entries_.empty()) ZAM::fatal("RecordLayout ", record_, ": modifier before any entry");
    return entries_.back();
  }

  // The entry must read a member of type M.
  template <class M>
  void memberOf(const Entry& e, const char* modifier) const {
    if (!e.value_of || e.type != &typeid(M))
      ZAM::fatal("RecordLayout ", record_, ": the ", modifier, " of ", e.tag,
                 " does not fit its member");
  }

  // c on the value read; a refusal goes to refused.
  template <class M, class Refused>
  RecordLayout& addCheck(record_detail::Check<M> c, Refused refused) {
    Entry& e = last();
    memberOf<M>(e, "check");
    auto previous = std::move(e.read);
    e.read = [previous, c, refused, tag = e.tag, value = e.value_of, record = record_](
                 ZAM::XMLReader& xml, R& r, int v) {
      previous(xml, r, v);
      const std::string refusal =
          c(record, tag, *static_cast<const M*>(value(static_cast<const R&>(r))));
      if (!refusal.empty()) refused(refusal);
    };
    return *this;
  }

  void readEntry(const Entry& e, ZAM::XMLReader& top, R& r, int& version) const {
    if (e.is_version) {
      version = readVersionOf(top);
      return;
    }
    if (!e.read) return;
    if (e.since != 0 && version < e.since) return;
    if (e.until != 0 && version > e.until) return;
    if (e.read_if && !e.read_if(r)) return;
    e.read(top, r, version);
  }

  int readVersionOf(ZAM::XMLReader& top) const {
    int version = versions_.absent;
    if (versions_.absent == 0 || top.count("version") > 0) ZAM::read(top, "version", version);
    for (int v : versions_.accepted)
      if (v == version) return version;
    ZAM::fatal(withReadingContext(
        ZAM::fatal_detail::text(versions_.refusal_prefix, version, " unsupported.")));
  }

  static void writeGroupText(ZAM::XMLWriter& xml, const GroupXML_t& g) {
    if (!g.xml.empty()) xml.writeXML(g.xml);
  }

  std::string record_;
  Versions versions_{{}, 0};
  std::vector<Entry> entries_;
  std::vector<std::function<void(R&)>> finally_;
  ReadGuard guard_;
  size_t guard_from_ = 0;
  ReadGuard whole_guard_;
};

}  // namespace Veltra

// The read/write pair of a declared record, in the namespace of the record,
// so that every caller (other records, arrays of records, generic code)
// finds them by name.
#define VELTRA_RECORD_IO(R)                                                            \
  inline void read(ZAM::XMLReader& xml, const std::string& path, R& r) {              \
    ::Veltra::readRecord(xml, path, r);                                                \
  }                                                                                    \
  inline void write(ZAM::XMLWriter& xml, const std::string& name, const R& r) {       \
    ::Veltra::writeRecord(xml, name, r);                                               \
  }

#endif
