// The holder of a process-wide single instance, made on first use.
//
// Every registry of the program (object factories, function maps,
// enumeration string maps, the output and log XML writers, the named-object
// map) is reached through Instance() of its SingletonHolder. The holder and
// its policies are those of the data-parallel layer (zam_singleton.h, where
// Instance(), MakeInstance() and DestroySingleton() are described); this
// header names them in namespace Veltra:
//  - SingletonHolder<T, CreationPolicy = CreateUsingNew, LifetimePolicy =
//    DefaultLifetime, ThreadingModel = SingleThreaded>; unlike the
//    data-parallel layer's own holder it asks nothing of T beyond a default
//    constructor (no init() call);
//  - CreateUsingNew, SingleThreaded, NoDestroy, DefaultLifetime,
//    DefaultLifetime1, DefaultLifetime2: the ZAM policies themselves, so
//    ZAM::CreateUsingNew and CreateUsingNew are one and the same.
// Under the default lifetimes instances are destroyed at normal exit, after
// message passing has shut down; no destructor of a held type communicates.
#ifndef VELTRA_SINGLETON_H
#define VELTRA_SINGLETON_H

#include "zam_singleton.h"

namespace Veltra {

using ZAM::CreateUsingNew;
using ZAM::DefaultLifetime;
using ZAM::DefaultLifetime1;
using ZAM::DefaultLifetime2;
using ZAM::NoDestroy;
using ZAM::SingleThreaded;

template <class T, template <class> class CreationPolicy = CreateUsingNew,
          template <class> class LifetimePolicy = DefaultLifetime,
          template <class> class ThreadingModel = SingleThreaded>
using SingletonHolder = ZAM::singleton_detail::Holder<T, CreationPolicy, LifetimePolicy,
                                                      ThreadingModel,
                                                      ZAM::singleton_detail::NoFinish>;

}  // namespace Veltra

#endif
