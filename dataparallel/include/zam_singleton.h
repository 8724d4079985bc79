// A process-wide single instance of a class, made on first use.
//
// SingletonHolder<T, CreationPolicy, LifetimePolicy, ThreadingModel>::Instance()
// returns the one T of the process, creating it on the first call with
// CreationPolicy<T>::Create() and then calling its init(). T must have an
// init() member. Only the policies the layer needs are provided:
//  - CreateUsingNew: plain new and delete;
//  - NoDestroy: nothing is scheduled at exit, the instance lives until the
//    process ends (a destroyed instance is made again without complaint);
//  - SingleThreaded: no locking.
#ifndef ZAM_SINGLETON_H
#define ZAM_SINGLETON_H

#include <cassert>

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

template <class T>
struct SingleThreaded {
  struct Lock {
    Lock() {}
    explicit Lock(const T&) {}
  };
  typedef T VolatileType;
};

template <class T, template <class> class CreationPolicy = CreateUsingNew,
          template <class> class LifetimePolicy = NoDestroy,
          template <class> class ThreadingModel = SingleThreaded>
class SingletonHolder {
 public:
  typedef T ObjectType;

  // The instance, made on first use.
  static T& Instance() {
    if (pInstance_ == nullptr) MakeInstance();
    return *pInstance_;
  }

 private:
  static void MakeInstance() {
    typename ThreadingModel<T>::Lock guard;
    (void)guard;
    if (pInstance_ != nullptr) return;
    if (destroyed_) {
      LifetimePolicy<T>::OnDeadReference();
      destroyed_ = false;
    }
    T* p = CreationPolicy<T>::Create();
    p->init();
    pInstance_ = p;
    LifetimePolicy<T>::ScheduleDestruction(pInstance_, &DestroySingleton);
  }

  static void DestroySingleton() {
    assert(!destroyed_);
    CreationPolicy<T>::Destroy(pInstance_);
    pInstance_ = nullptr;
    destroyed_ = true;
  }

  SingletonHolder() = delete;

  static T* pInstance_;
  static bool destroyed_;
};

template <class T, template <class> class C, template <class> class L, template <class> class M>
T* SingletonHolder<T, C, L, M>::pInstance_ = nullptr;

template <class T, template <class> class C, template <class> class L, template <class> class M>
bool SingletonHolder<T, C, L, M>::destroyed_ = false;

}  // namespace ZAM

#endif
