#pragma once

#include <string>

struct sqlite3;

namespace platform {

// Only these mean the file itself is broken. Anything else (no permission,
// locked, out of memory, I/O trouble) says nothing about the player's data,
// which is then left exactly as it is.
bool meansDamagedFile(int code);

// Failures that no retry in this session will cure.
bool meansReadOnly(int code);

// What went wrong, in the words of the system when it had any ("permission
// denied"), else in SQLite's.
std::string describe(sqlite3* db, int code);

// A system error's text as it reads inside a sentence.
std::string systemReason(int error);

}  // namespace platform
