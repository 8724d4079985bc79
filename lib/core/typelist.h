// Type lists: the argument lists of factory creation functions and of the
// functions held by function maps.
//
// A list is a chain of Typelist<Head, Tail> ended by NullType, e.g.
//   Typelist<XMLReader&, Typelist<const std::string&, NullType> >
// MakeTypelist<A, B, ...>::Result builds the same chain from a pack.
// FunctionPointer<R, List>::type is the plain function pointer type
// R (*)(A, B, ...) with the list's types as its parameters.
#ifndef VELTRA_TYPELIST_H
#define VELTRA_TYPELIST_H

namespace Veltra {

// The end of every type list.
class NullType {};

template <class H, class T>
struct Typelist {
  typedef H Head;
  typedef T Tail;
};

template <class... Ts>
struct MakeTypelist {
  typedef NullType Result;
};

template <class H, class... Ts>
struct MakeTypelist<H, Ts...> {
  typedef Typelist<H, typename MakeTypelist<Ts...>::Result> Result;
};

namespace typelist_detail {

// Collects the types of a list, in order, into a function pointer type.
template <class R, class List, class... Acc>
struct Collect;

template <class R, class... Acc>
struct Collect<R, NullType, Acc...> {
  typedef R (*type)(Acc...);
};

template <class R, class H, class T, class... Acc>
struct Collect<R, Typelist<H, T>, Acc...> : Collect<R, T, Acc..., H> {};

}  // namespace typelist_detail

template <class R, class List>
struct FunctionPointer {
  typedef typename typelist_detail::Collect<R, List>::type type;
};

}  // namespace Veltra

#endif
