#pragma once

#include <string>
#include <vector>

#include "engine/TraceListener.h"

namespace stampede::test {

// Every preference change the game tells its trace, as "KEY written" or
// "KEY deleted", in order.
class PreferenceWrites : public engine::TraceListener {
public:
    void preferenceWritten(const std::string& key, const engine::PreferenceValue* value) override {
        seen.push_back(key + (value == nullptr ? " deleted" : " written"));
    }
    std::vector<std::string> seen;
};

}  // namespace stampede::test
