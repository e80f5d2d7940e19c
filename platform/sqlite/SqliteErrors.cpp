#include "platform/sqlite/SqliteErrors.h"

#include <sqlite3.h>

#include <system_error>

namespace platform {

namespace {

std::string lowerFirst(std::string text) {
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return text;
}

}  // namespace

bool meansDamagedFile(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return true;
        default:
            return false;
    }
}

bool meansReadOnly(int code) {
    switch (code & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

std::string systemReason(int error) { return lowerFirst(std::generic_category().message(error)); }

std::string describe(sqlite3* db, int code) {
    const int primary = code & 0xff;
    const bool fromTheSystem = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
                               primary == SQLITE_PERM || primary == SQLITE_READONLY || primary == SQLITE_AUTH;
    if (db != nullptr && fromTheSystem) {
        if (int error = sqlite3_system_errno(db); error != 0) {
            return systemReason(error);
        }
    }
    std::string text = sqlite3_errstr(code);
    if (db != nullptr) {
        const char* message = sqlite3_errmsg(db);
        if (message != nullptr && text != message) {
            text += std::string(" (") + message + ")";
        }
    }
    return text;
}

}  // namespace platform
