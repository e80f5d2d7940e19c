#pragma once

#include <gtest/gtest.h>

// What the web build's tests, a single-threaded wasm program under Node,
// cannot do: start threads (no shared memory), fork a child (no processes),
// or lock a file against another process (flock locks nothing there). Such
// a test says why it is skipped; everywhere else it runs.
#ifdef __EMSCRIPTEN__
#define STAMPEDE_SKIP_ON_WEB(why) GTEST_SKIP() << "the web build " why
#else
#define STAMPEDE_SKIP_ON_WEB(why) static_cast<void>(0)
#endif

namespace stampede::test {
#ifdef __EMSCRIPTEN__
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif
}  // namespace stampede::test

#define STAMPEDE_NEEDS_THREADS() STAMPEDE_SKIP_ON_WEB("runs one thread")
#define STAMPEDE_NEEDS_FORK() STAMPEDE_SKIP_ON_WEB("cannot fork a child process")
#define STAMPEDE_NEEDS_FILE_LOCKS() STAMPEDE_SKIP_ON_WEB("cannot lock a file against another process")
