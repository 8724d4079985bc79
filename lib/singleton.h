// The holder of a process-wide single instance, made on first use.
//
// SingletonHolder<T, CreationPolicy, LifetimePolicy, ThreadingModel> is a
// class of static members only. Every registry of the program (object
// factories, function maps, enumeration string maps, the output and log
// XML writers, the named-object map) is reached through Instance() of its
// holder. Distinct template arguments give distinct holders, each with its
// own instance, even for the same T.
//
//  Instance()          the one T; the first call makes it with the creation
//                      policy (T's default constructor) and hands
//                      DestroySingleton to the lifetime policy. A failing
//                      constructor leaves the holder empty, and the next
//                      call tries again.
//  MakeInstance()      makes the instance if there is none. After the
//                      instance was destroyed, the lifetime policy's dead
//                      reference reaction runs first: DefaultLifetime (and
//                      its twins 1 and 2) throw std::logic_error("Dead
//                      Reference Detected") and make nothing; NoDestroy
//                      lets a new instance be made.
//  DestroySingleton()  destroys the instance (the function the lifetime
//                      policy schedules); a second call for the same holder
//                      is a fatal assertion failure ("!destroyed_").
//
// Policies. The creation and threading policies are those of the
// data-parallel layer, so one implementation serves both layers:
//  - CreateUsingNew (ZAM::CreateUsingNew): new T / delete;
//  - SingleThreaded (ZAM::SingleThreaded): no lock;
//  - NoDestroy (ZAM::NoDestroy): nothing scheduled, the instance lives
//    until the process ends;
//  - DefaultLifetime, DefaultLifetime1, DefaultLifetime2: destruction at
//    normal process exit through atexit, so instances die in the reverse
//    order of their creation; separate types only so that two holders of
//    one type (the output and the log writer) are separate singletons.
// Unlike the data-parallel layer's own holder, this one asks nothing of T
// beyond a default constructor.
#ifndef VELTRA_SINGLETON_H
#define VELTRA_SINGLETON_H

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "zam_singleton.h"

namespace Veltra {

using ZAM::CreateUsingNew;
using ZAM::NoDestroy;
using ZAM::SingleThreaded;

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

template <class T, template <class> class CreationPolicy = CreateUsingNew,
          template <class> class LifetimePolicy = DefaultLifetime,
          template <class> class ThreadingModel = SingleThreaded>
class SingletonHolder {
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
    pInstance_ = CreationPolicy<T>::Create();
    LifetimePolicy<T>::ScheduleDestruction(pInstance_, &DestroySingleton);
  }

  static void DestroySingleton() {
    // Checked in every build: a second destruction would be a double free.
    if (destroyed_) {
      std::fputs("SingletonHolder::DestroySingleton: Assertion `!destroyed_' failed.\n", stderr);
      std::fflush(stderr);
      std::abort();
    }
    CreationPolicy<T>::Destroy(pInstance_);
    pInstance_ = nullptr;
    destroyed_ = true;
  }

  SingletonHolder() = delete;

 private:
  static T* pInstance_;
  static bool destroyed_;
};

template <class T, template <class> class C, template <class> class L,
          template <class> class M>
T* SingletonHolder<T, C, L, M>::pInstance_ = nullptr;

template <class T, template <class> class C, template <class> class L,
          template <class> class M>
bool SingletonHolder<T, C, L, M>::destroyed_ = false;

}  // namespace Veltra

#endif
