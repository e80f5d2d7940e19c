// Known false report of ThreadSanitizer in libstdc++ 12: std::atomic<std::shared_ptr>
// guards its pointer with a spin lock in the reference-count word, and load()
// releases that lock with a relaxed store, which ThreadSanitizer cannot pair
// with the next compare-and-swap. The static events' handler lists rely on it,
// so the test program carries the suppression itself (no TSAN_OPTIONS needed).
// Mesa's software rasterizer, which draws the desktop render tests without a
// GPU, synchronises its worker threads in ways ThreadSanitizer cannot see
// through an uninstrumented library; nothing of ours runs on those threads.
#if defined(__SANITIZE_THREAD__)
#define STAMPEDE_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define STAMPEDE_TSAN 1
#endif
#endif

#if defined(STAMPEDE_TSAN)
// ThreadSanitizer's runtime looks this hook up by name.
extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions() {
    return "race:std::_Sp_atomic\nrace:swrast_dri.so\ncalled_from_lib:swrast_dri.so\n";
}
#endif
