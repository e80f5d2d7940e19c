#include "app/TraceWriter.h"

#include <variant>

#include "engine/Runtime.h"

namespace stampede::scenario {

void TraceWriter::write(const char* kind, nlohmann::json fields) {
    nlohmann::json line = nlohmann::json::object();
    if (engine::Runtime* runtime = engine::Runtime::tryCurrent()) {
        line["t"] = runtime->time().time;
        line["frame"] = runtime->time().frameCount;
    } else {
        line["t"] = 0.0;
        line["frame"] = 0;
    }
    line["kind"] = kind;
    for (auto& [key, value] : fields.items()) line[key] = std::move(value);
    // Log lines and script strings may hold any bytes; the trace stays valid JSON.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Each line is handed to the system whole, so a killed run's trace ends
    // with its last complete event.
    std::lock_guard lock(mutex_);
    out_ << text << '\n';
    out_.flush();
}

void TraceWriter::sceneLoaded(const std::string& name) { write("scene", {{"name", name}}); }

void TraceWriter::preferenceWritten(const std::string& key, const engine::PreferenceValue* value) {
    nlohmann::json fields{{"key", key}};
    if (value == nullptr) {
        fields["value"] = nullptr;
    } else {
        std::visit([&](auto v) { fields["value"] = v; }, *value);
    }
    // Whether the change reached the save file (not when saving is paused,
    // the file is read-only or the session runs from memory).
    engine::Runtime* runtime = engine::Runtime::tryCurrent();
    fields["saved"] = runtime == nullptr || runtime->preferences().lastChangeSaved();
    write("prefs", std::move(fields));
}

void TraceWriter::applicationPaused(bool paused) { write("app", {{"paused", paused}}); }

void TraceWriter::soundStarted(const std::string& clip, float volume, bool loop) {
    write("audio", {{"clip", clip}, {"volume", volume}, {"loop", loop}});
}

void TraceWriter::physicsStepped(int bodies, int contacts, int triggerContacts) {
    const PhysicsFigures now{bodies, contacts, triggerContacts};
    if (now == physics_) return;
    physics_ = now;
    write("physics", {{"bodies", bodies}, {"contacts", contacts}, {"triggers", triggerContacts}});
}

void TraceWriter::writeLedger(const char* kind, const sdk::LedgerEntry& entry) {
    nlohmann::json fields{{"network", entry.network}, {"op", entry.operation}, {"unit", entry.unit}};
    if (!entry.detail.empty()) fields["detail"] = entry.detail;
    write(kind, std::move(fields));
}

void TraceWriter::networkCall(const sdk::LedgerEntry& entry) { writeLedger("sdk.call", entry); }
void TraceWriter::networkCallback(const sdk::LedgerEntry& entry) { writeLedger("sdk.callback", entry); }

void TraceWriter::logLine(engine::LogLevel level, const std::string& text) {
    if (level == engine::LogLevel::Error) {
        write("error", {{"text", text}});
    } else {
        write("log", {{"level", level == engine::LogLevel::Warning ? "warning" : "debug"}, {"text", text}});
    }
}

void TraceWriter::analytics(const std::string& name) { write("analytics", {{"name", name}}); }

void TraceWriter::flush() {
    std::lock_guard lock(mutex_);
    out_.flush();
}

}  // namespace stampede::scenario
