// The holder of a process-wide single instance, made on first use, and its
// policies. One implementation serves the data-parallel layer (the lattice
// memory allocator) and the physics layer (every registry, lib/singleton.h).
//
// SingletonHolder<T, CreationPolicy, LifetimePolicy, ThreadingModel> is a
// class of static members only; distinct template arguments give distinct
// holders, each with its own instance, even for the same T.
//
//  Instance()          the one T; the first call makes it through
//                      MakeInstance().
//  MakeInstance()      makes the instance if there is none: after the
//                      instance was destroyed the lifetime policy's dead
//                      reference reaction runs first; then the creation
//                      policy makes the instance, the holder's finishing
//                      step runs on it (see below) and DestroySingleton is
//                      handed to the lifetime policy. A failing constructor
//                      leaves the holder empty, and the next call tries
//                      again.
//  DestroySingleton()  destroys the instance (the function the lifetime
//                      policy schedules); a second call for the same holder
//                      would be a double free and ends the job through
//                      fatalLocal (status 1) with "SingletonHolder::
//                      DestroySingleton: Assertion `!destroyed_' failed.",
//                      in every build.
//
// Policies:
//  - CreateUsingNew: new T / delete;
//  - NoDestroy: nothing is scheduled, the instance lives until the process
//    ends; a destroyed instance is made again without complaint;
//  - DefaultLifetime, DefaultLifetime1, DefaultLifetime2: destruction at
//    normal process exit through atexit, so instances die in the reverse
//    order of their creation, after message passing has shut down; a use
//    after destruction throws std::logic_error("Dead Reference Detected")
//    and makes nothing. The three are separate types only so that two
//    holders of one type are separate singletons;
//  - SingleThreaded: no lock.
//
// The holder of this layer, ZAM::SingletonHolder (defaults CreateUsingNew,
// NoDestroy, SingleThreaded), calls init() on a new instance before storing
// it, so T must have an init() member. The physics layer's holder
// (Veltra::SingletonHolder) is the same template without that step.
#ifndef ZAM_SINGLETON_H
#define ZAM_SINGLETON_H

#include <cstdlib>
#include <stdexcept>

#include "zam_init.h"

namespace ZAM {

template <class T>
struct CreateUsingNew {
  static T* Create() { return new T; }
  static void Destroy(T* p) { delete p; }
};

template <class T>
struct NoDestroy {
  static void ScheduleDestruction(T*, void (*)()) {}
  static void OnDeadReference() {}
};

namespace singleton_detail {

// Schedules destruction at normal exit; refuses a use after destruction.
template <class T>
struct ExitLifetime {
  static void ScheduleDestruction(T*, void (*pFun)()) { (void)std::atexit(pFun); }
  [[noreturn]] static void OnDeadReference() {
    throw std::logic_error("Dead Reference Detected");
  }
};

}  // namespace singleton_detail

template <class T>
struct DefaultLifetime : singleton_detail::ExitLifetime<T> {};
template <class T>
struct DefaultLifetime1 : singleton_detail::ExitLifetime<T> {};
template <class T>
struct DefaultLifetime2 : singleton_detail::ExitLifetime<T> {};

template <class T>
struct SingleThreaded {
  struct Lock {
    Lock() {}
    explicit Lock(const T&) {}
  };
  typedef T VolatileType;
};

namespace singleton_detail {

// The step run on a new instance before the holder stores it.
struct CallInit {
  template <class T>
  static void finish(T& t) {
    t.init();
  }
};
struct NoFinish {
  template <class T>
  static void finish(T&) {}
};

template <class T, template <class> class CreationPolicy, template <class> class LifetimePolicy,
          template <class> class ThreadingModel, class Finish>
class Holder {
 public:
  typedef T ObjectType;

  static T& Instance() {
    if (pInstance_ == nullptr) MakeInstance();
    return *pInstance_;
  }

  static void MakeInstance() {
    typename ThreadingModel<T>::Lock guard;
    (void)guard;
    if (pInstance_ != nullptr) return;
    if (destroyed_) {
      LifetimePolicy<T>::OnDeadReference();
      destroyed_ = false;
    }
    T* p = CreationPolicy<T>::Create();
    Finish::finish(*p);
    pInstance_ = p;
    LifetimePolicy<T>::ScheduleDestruction(pInstance_, &DestroySingleton);
  }

  static void DestroySingleton() {
    if (destroyed_)
      fatalLocal("SingletonHolder::DestroySingleton: Assertion `!destroyed_' failed.");
    CreationPolicy<T>::Destroy(pInstance_);
    pInstance_ = nullptr;
    destroyed_ = true;
  }

  Holder() = delete;

 private:
  static T* pInstance_;
  static bool destroyed_;
};

template <class T, template <class> class C, template <class> class L, template <class> class M,
          class F>
T* Holder<T, C, L, M, F>::pInstance_ = nullptr;

template <class T, template <class> class C, template <class> class L, template <class> class M,
          class F>
bool Holder<T, C, L, M, F>::destroyed_ = false;

}  // namespace singleton_detail

template <class T, template <class> class CreationPolicy = CreateUsingNew,
          template <class> class LifetimePolicy = NoDestroy,
          template <class> class ThreadingModel = SingleThreaded>
using SingletonHolder = singleton_detail::Holder<T, CreationPolicy, LifetimePolicy,
                                                 ThreadingModel, singleton_detail::CallInit>;

}  // namespace ZAM

#endif
