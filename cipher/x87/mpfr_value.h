#pragma once
// An mpfr_t that frees itself, for the correctly rounded results and their tests.

#include <mpfr.h>

namespace kelvo::x87 {

class MpfrValue {
 public:
  explicit MpfrValue(mpfr_prec_t precision) {
    // MPFR keeps constants such as pi per thread; they are freed when the thread ends, not at
    // their last use, so that a thread computing many results works them out once.
    static thread_local ThreadCacheRelease release_at_thread_end;
    (void)release_at_thread_end;
    mpfr_init2(value_, precision);
  }
  ~MpfrValue() { mpfr_clear(value_); }
  MpfrValue(const MpfrValue&) = delete;
  MpfrValue& operator=(const MpfrValue&) = delete;

  mpfr_ptr get() { return value_; }

 private:
  struct ThreadCacheRelease {
    ~ThreadCacheRelease() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }
  };

  mpfr_t value_;
};

}  // namespace kelvo::x87
